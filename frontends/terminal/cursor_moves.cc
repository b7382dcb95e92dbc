#include "frontends/terminal/cursor_moves.h"

namespace terminal {
namespace {

constexpr int MOST_LINE_FEEDS = 4;  // past this, a full position is as short

std::string along_row(int columns, char final) {
  std::string out = "\x1b[";
  if (columns > 1) out += std::to_string(columns);
  out += final;
  return out;
}

void keep_shorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

}  // namespace

std::string cursor_move(CursorPlace from, int row, int column) {
  if (from.row == row && from.column == column) return {};
  std::string best = "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
  if (from.row < 0 || row < from.row) return best;
  const std::string to_column = column > 0 ? along_row(column, 'C') : std::string();
  if (from.row == row) {
    if (from.column >= 0 && column > from.column)
      keep_shorter(best, along_row(column - from.column, 'C'));
    if (from.column >= 0 && column < from.column)
      keep_shorter(best, along_row(from.column - column, 'D'));
    keep_shorter(best, "\r" + to_column);
  } else if (row - from.row <= MOST_LINE_FEEDS) {
    keep_shorter(best, "\r" + std::string(static_cast<size_t>(row - from.row), '\n') + to_column);
  }
  return best;
}

}  // namespace terminal
