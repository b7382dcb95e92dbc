/* One real-mode program in one 64 KB segment:

     0000h  program segment prefix (DOS); 80h-FFh serve as expand_buffer
     0100h  image byte 0: the entry jump
     0103h  image bytes 3-44: the document header (docbuild writes it; here it holds the layout
            of this code image for docbuild)
     012Dh  image byte 45: start-up, code, read-only data, data
            dos_records_start: the line records of the document run from here to the end of
            the image, at most to dos_image_limit
            ...
            .bss (zeroed by the start-up)
            the stack, up to the top of the segment

   Set with --defsym: DOS_SHORT_ENTRY (1: EBh disp8 00h, 0: E9h disp16), DOS_PROGRAM_KIND
   (1 pageview, 2 listview, 3 listprint), DOS_STACK_SIZE, dos_program_entry. */

OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

DOS_IMAGE_BASE = 0x100;
DOS_SEGMENT_END = 0x10000;

SECTIONS
{
  . = DOS_IMAGE_BASE;
  .image : SUBALIGN(1)
  {
    BYTE(DOS_SHORT_ENTRY ? 0xEB : 0xE9)
    BYTE(DOS_SHORT_ENTRY ? (_start - (DOS_IMAGE_BASE + 2)) : ((_start - (DOS_IMAGE_BASE + 3)) & 0xFF))
    BYTE(DOS_SHORT_ENTRY ? 0 : ((_start - (DOS_IMAGE_BASE + 3)) >> 8))
    dos_header_start = ABSOLUTE(.);
    /* The code image's layout, read by docbuild --target dos and then overwritten by the
       document header: magic "LESODOS1", records_start, image_limit, program kind, the
       lowest offset of the stack and the title block. */
    BYTE(0x4C) BYTE(0x45) BYTE(0x53) BYTE(0x4F) BYTE(0x44) BYTE(0x4F) BYTE(0x53) BYTE(0x31)
    SHORT(dos_records_start - DOS_IMAGE_BASE)
    SHORT(dos_image_limit - DOS_IMAGE_BASE)
    SHORT(DOS_PROGRAM_KIND)
    SHORT(dos_bss_end)
    /* listprint's title block (its 16-bit count first), which docbuild writes an author's
       title over; 0 in the programs that have none. */
    SHORT(dos_title_block_end > dos_title_block_start ? dos_title_block_start - DOS_IMAGE_BASE : 0)
    . = 45;   /* inside a section, . counts from the section's start */
    dos_code_start = ABSOLUTE(.);
    KEEP(*(.text.dos_entry))
    *(.text .text.*)
    *(.rodata .rodata.*)
    /* listprint's title block (listprint/title_block.h), found by its symbol's section. */
    dos_title_block_start = ABSOLUTE(.);
    *(.data.listprint_title_block)
    dos_title_block_end = ABSOLUTE(.);
    *(.data .data.*)
    dos_records_start = ABSOLUTE(.);
  } =0

  /* Static constructors would never run: there must be none. */
  .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }

  .bss (DOS_SEGMENT_END - DOS_STACK_SIZE - SIZEOF(.bss)) (NOLOAD) : SUBALIGN(1)
  {
    dos_bss_start = ABSOLUTE(.);
    *(.bss .bss.* COMMON)
    dos_bss_end = ABSOLUTE(.);
  }
  dos_image_limit = dos_bss_start;
  dos_records_offset = dos_records_start - DOS_IMAGE_BASE;
  dos_bss_size = dos_bss_end - dos_bss_start;
  /* A word below the top: in real mode PUSH moves SP only, and the code's 32-bit ESP must
     never reach 10000h. */
  dos_stack_top = DOS_SEGMENT_END - 4;

  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.debug*) }
}

ASSERT(dos_header_start == DOS_IMAGE_BASE + 3, "the document header must lie at image bytes 3 to 44")
ASSERT(dos_code_start == DOS_IMAGE_BASE + 45, "code must start at image byte 45")
ASSERT(_start == dos_code_start, "the start-up must come first, where a short entry jump reaches")
ASSERT(SIZEOF(.init_array) == 0, "static constructors are not run on DOS")
ASSERT(dos_bss_end + DOS_STACK_SIZE <= DOS_SEGMENT_END, ".bss and the stack must fit the segment")
ASSERT(dos_records_start <= dos_image_limit, "code and data overlap .bss")
