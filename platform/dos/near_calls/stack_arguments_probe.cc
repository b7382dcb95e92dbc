// SPDX-License-Identifier: MIT
// Compiled by the test dos_near_calls_refuse_stack_arguments, which expects the build to stop:
// with five arguments two travel on the stack, where 16-bit calls would move them.
__attribute__((noinline)) int five_arguments(int a, int b, int c, int d, int e) {
  return a + b + c + d * e;
}

int calls_it() { return five_arguments(1, 2, 3, 4, 5); }
