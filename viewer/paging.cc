// The paging state shared by the viewers, and the line clamp.
#include "docimage/document_image.h"
#include "viewer/viewer_state.h"

ViewerState viewer;

uint16_t clamp_line(int16_t candidate) {
  // Both sides signed: a proposal that wrapped below 0 is negative, not huge.
  if (candidate >= static_cast<int16_t>(header().line_count)) return viewer.page_top;
  if (candidate < 0) return 0;
  return static_cast<uint16_t>(candidate);
}
