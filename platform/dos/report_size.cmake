# SPDX-License-Identifier: MIT
# Prints a DOS code image's size at build time (and writes it to OUT): code and data from image
# byte 45 to records_start, and the room left for the document's line records below .bss and the
# stack, beside the figures of the original programs.
file(READ ${IMAGE} layout OFFSET 11 LIMIT 4 HEX)
string(SUBSTRING ${layout} 0 2 a)
string(SUBSTRING ${layout} 2 2 b)
string(SUBSTRING ${layout} 4 2 c)
string(SUBSTRING ${layout} 6 2 d)
math(EXPR records_start "0x${b}${a}")
math(EXPR limit "0x${d}${c}")
math(EXPR code "${records_start} - 45")
math(EXPR room "${limit} - ${records_start}")
if(PROGRAM STREQUAL "pageview")
  set(original 3938)
elseif(PROGRAM STREQUAL "listview")
  set(original 1799)
else()
  set(original 437)
endif()
math(EXPR original_code "${original} - 45")
math(EXPR growth "${code} - ${original_code}")
if(growth LESS 0)
  math(EXPR growth "0 - ${growth}")
  set(growth "${growth} bytes less")
else()
  set(growth "${growth} bytes more")
endif()
string(CONCAT text "DOS ${PROGRAM}: records_start ${records_start}, code+data ${code} bytes, "
       "documents of up to ${room} bytes of line records "
       "(original: records_start ${original}, code+data ${original_code}; ${growth})")
message("${text}")
file(WRITE ${OUT} "${text}\n")
