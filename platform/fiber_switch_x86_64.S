// Context switch for fibers on x86-64 (System V).
//
// void platform_fiber_swap(void** save_sp, void* load_sp)
//   Pushes the callee-saved registers and the floating-point control state onto the
//   current stack, stores the stack pointer in *save_sp, loads load_sp and pops the
//   same frame from there. A new fiber's stack holds such a frame whose return
//   address is platform_fiber_trampoline, with r12 = argument and r13 = entry.
        .text
        .globl  platform_fiber_swap
        .type   platform_fiber_swap, @function
platform_fiber_swap:
        .cfi_startproc
        pushq   %rbp
        pushq   %rbx
        pushq   %r12
        pushq   %r13
        pushq   %r14
        pushq   %r15
        subq    $8, %rsp
        stmxcsr (%rsp)
        fnstcw  4(%rsp)
        movl    (%rsp), %eax            // the control state we leave with
        movzwl  4(%rsp), %edx
        movq    %rsp, (%rdi)
        movq    %rsi, %rsp
        // Loading MXCSR and the x87 control word is slow; skip it when the fiber we
        // enter left with the same control state (the usual case).
        cmpl    (%rsp), %eax
        jne     2f
        cmpw    4(%rsp), %dx
        jne     2f
1:      addq    $8, %rsp
        popq    %r15
        popq    %r14
        popq    %r13
        popq    %r12
        popq    %rbx
        popq    %rbp
        ret
2:      ldmxcsr (%rsp)
        fldcw   4(%rsp)
        jmp     1b
        .cfi_endproc
        .size   platform_fiber_swap, .-platform_fiber_swap

// First code of a new fiber: entry(argument); the entry never returns.
        .globl  platform_fiber_trampoline
        .type   platform_fiber_trampoline, @function
platform_fiber_trampoline:
        .cfi_startproc
        .cfi_undefined rip
        movq    %r12, %rdi
        callq   *%r13
        ud2
        .cfi_endproc
        .size   platform_fiber_trampoline, .-platform_fiber_trampoline

        .section .note.GNU-stack,"",@progbits
