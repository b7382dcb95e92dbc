// SPDX-License-Identifier: MIT
// The help box in CP437: single-line box drawing (DA C4 BF B3 C3 B4 C0 D9), and the arrows 18h
// and 19h for the picture keys. The escapes are split from the text that follows them so that no
// letter is read as one more hex digit.
#include "viewer/help_text.h"

#define TOP_LEFT "\xDA"
#define TOP_RIGHT "\xBF"
#define BOTTOM_LEFT "\xC0"
#define BOTTOM_RIGHT "\xD9"
#define BAR "\xB3"
#define TEE_LEFT "\xC3"
#define TEE_RIGHT "\xB4"
#define RULE_1 "\xC4"
#define RULE_11 RULE_1 RULE_1 RULE_1 RULE_1 RULE_1 RULE_1 RULE_1 RULE_1 RULE_1 RULE_1 RULE_1
#define RULE_13 RULE_11 RULE_1 RULE_1
#define RULE_37 RULE_13 RULE_13 RULE_11
#define UP "\x18"
#define DOWN "\x19"
#define CRLF "\r\n"

const uint8_t help_box[] = TOP_LEFT RULE_13
    " ESC: Return " RULE_11 TOP_RIGHT CRLF BAR
    "     Lesomatik               Hilfe   " BAR CRLF TEE_LEFT RULE_37 TEE_RIGHT CRLF BAR
    " S, F7 :  Suche Ausdruck             " BAR CRLF BAR
    " W, F8 :  Wiederhole Suche           " BAR CRLF BAR
    "                                     " BAR CRLF BAR " Bild" UP
    " :  Bild herauf                " BAR CRLF BAR " Bild" DOWN
    " :  Bild herab                 " BAR CRLF BAR
    "                                     " BAR CRLF BAR
    " Alt-P :  Sende ASCIIFile -> Printer " BAR CRLF BAR
    " Alt-D :  Sende ASCIIFile -> Disk    " BAR CRLF BAR
    "                                     " BAR CRLF BAR
    " (0-9) : Springe zu Seite :#         " BAR CRLF BOTTOM_LEFT RULE_37 BOTTOM_RIGHT CRLF;

static_assert(sizeof(help_box) - 1 == HELP_BOX_SIZE, "help box is 14 lines of 39 bytes + CR LF");
