/* The programs' start-up in real mode. DOS enters at image byte 0 (offset 100h of the program's
   segment) with CS = SS = the segment of the program segment prefix, as the executable's header
   asks (docbuild writes CS and SS relative to the load segment as -10h), and with DS = ES = that
   same segment, as DOS sets them for every .EXE; the entry jump there (laid down by the linker
   script) leads here, to image byte 45. The compiled code addresses memory with 32-bit offsets in
   that one segment, which all four segment registers therefore already name. ESP is set whole
   (DOS leaves its upper half as it finds it), DF is cleared, and .bss is zeroed, which DOS does
   not do. The program ends through DOS 4Ch and never returns here. */
        .code16
        .section .text.dos_entry, "ax", @progbits
        .globl  _start
_start:
        mov     $dos_stack_top, %esp    /* SS:SP is the header's: the top of the segment */
        cld
        mov     $dos_bss_start, %di
        mov     $dos_bss_size, %cx
        xor     %al, %al
        rep stosb
        jmp     dos_program_entry
        .section .note.GNU-stack, "", @progbits
