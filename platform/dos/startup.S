/* The programs' start-up in real mode. DOS enters at image byte 0 (offset 100h of the program's
   segment) with CS = SS = the segment of the program segment prefix; the entry jump there (laid
   down by the linker script) leads here, to image byte 45. The compiled code addresses memory
   with 32-bit offsets in one segment, so every segment register takes CS, ESP is set whole
   (DOS leaves its upper half as it finds it), DF is cleared, and .bss is zeroed, which DOS does
   not do. The program ends through DOS 4Ch and never returns here. */
        .code16
        .section .text.dos_entry, "ax", @progbits
        .globl  _start
_start:
        mov     %cs, %ax
        mov     %ax, %ds
        mov     %ax, %es
        mov     %ax, %ss                /* the next instruction runs before any interrupt */
        mov     $dos_stack_top, %esp
        cld
        mov     $dos_bss_start, %di
        mov     $dos_bss_size, %cx
        xor     %al, %al
        rep stosb
        jmp     dos_program_entry
        .section .note.GNU-stack, "", @progbits
