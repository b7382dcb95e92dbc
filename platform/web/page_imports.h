// SPDX-License-Identifier: MIT
// What the page (its JavaScript) provides to the machine in the WebAssembly module: the wait for
// input, the end of the run, a fault, and the printer and files. The module imports them from
// "page"; frontends/web/page_machine.js implements them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define LESOMATIK_PAGE_IMPORT(name) __attribute__((import_module("page"), import_name(#name)))

extern "C" {

// Returns once the page has handed the machine input. The module is built with binaryen's
// Asyncify on this one import: the page unwinds the program here, lets the browser run, and
// rewinds it into this call when a key, a click or a touch has come.
LESOMATIK_PAGE_IMPORT(wait_for_input) void page_wait_for_input();

// The program ended with this exit code (by_break: through DOS's break). Does not return: the
// page abandons the run.
LESOMATIK_PAGE_IMPORT(exit) void page_exit(int code, int by_break);

// The program broke a rule of the machine; text is UTF-8. Does not return.
LESOMATIK_PAGE_IMPORT(fault) void page_fault(const char* text, size_t length);

// Handle 4: the page keeps the bytes of the print job. Returns the count accepted.
LESOMATIK_PAGE_IMPORT(printer_write)
uint32_t page_printer_write(const uint8_t* bytes, size_t count);
// The program is about to read a key: an open print job is complete.
LESOMATIK_PAGE_IMPORT(print_job_end) void page_print_job_end();

// Created files, which the page offers as downloads when they are closed. create takes a
// 00h-ended name and returns a handle of 5 or more, or 0 when the file cannot be made.
LESOMATIK_PAGE_IMPORT(file_create) uint32_t page_file_create(const char* name);
// Returns the count written, or -1 for a handle that is not open.
LESOMATIK_PAGE_IMPORT(file_write)
int32_t page_file_write(uint32_t handle, const uint8_t* bytes, size_t count);
// Returns 0, or -1 for a handle that is not open.
LESOMATIK_PAGE_IMPORT(file_close) int32_t page_file_close(uint32_t handle);
}
