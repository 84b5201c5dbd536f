| testgame.s — the small test game in 68000 assembly (GNU as, -m68000).
|
| The same routines as testgame.cpp, at the same addresses, instruction for
| instruction: once the interpreter runs, the two can run side by side.
|
|   $000000  vectors: reset stack $FFFE00, reset $000200, V-interrupt $000400
|   $000200  tg_reset         clears the counters, then the frame loop: request a
|                             V-blank, wait for it, count the frame, run the mode
|                             routine and the busy loop
|   $000300  tg_wait_vint     the wait for the V-interrupt
|   $000340  tg_mode_dispatch jump table on the mode word (0 or 2)
|   $000360  tg_mode0         counts 1 in the mode hits
|   $000370  tg_mode1         counts 2, then tail-jumps into tg_mode0
|   $000400  tg_vint          saves 15 registers, tail-jumps to tg_vint_tail
|   $000420  tg_vint_tail     counts the V-interrupt, clears the request, restores, RTE
|   $000500  tg_busy          adds 1 to two RAM words busy-count times
|   $000580  tg_deferred      the deferred work after a wait: clears its request word
|                             and counts the run

        .set    RAM_FRAMES,     -0x1000         | $FFF000 long: frames of the main loop
        .set    RAM_BUSY,       -0x0FFC         | $FFF004 word: busy-loop iterations
        .set    RAM_MODE,       -0x0FFA         | $FFF006 word: mode table offset (0, 2)
        .set    RAM_MODE_HITS,  -0x0FF8         | $FFF008 word
        .set    RAM_ACC,        -0x0FF0         | $FFF010 word: the busy loop's sum,
                                                | $FFF012 the same again (two words, so
                                                | that the loop is no spin on one address)
        .set    RAM_DEFER,      -0x0FF4         | $FFF00C word: deferred-work request
        .set    RAM_DEFER_RUNS, -0x0FF2         | $FFF00E word: deferred-work runs
        .set    RAM_VBL,        -0x09D6         | $FFF62A byte: V-blank request
        .set    RAM_VINTS,      -0x01F4         | $FFFE0C long: V-interrupts served

        .text
        .org    0x000000
        dc.l    0x00FFFE00, tg_reset
        .org    0x000078
        dc.l    tg_vint

        .org    0x000200
tg_reset:
        move.w  #0x2700,%sr
        moveq   #0,%d0
        move.l  %d0,(RAM_FRAMES).w
        move.l  %d0,(RAM_VINTS).w
        move.w  #0x2300,%sr
tg_main_loop:
        move.b  #2,(RAM_VBL).w
        jsr     (tg_wait_vint).w
        addq.l  #1,(RAM_FRAMES).w
        jsr     (tg_mode_dispatch).w
        jsr     (tg_busy).w
        bra.s   tg_main_loop

        .org    0x000300
tg_wait_vint:
        move.w  #0x2300,%sr
1:      tst.b   (RAM_VBL).w
        bne.s   1b
        rts

        .org    0x000340
tg_mode_dispatch:
        move.w  (RAM_MODE).w,%d0
        move.w  tg_mode_table(%pc,%d0.w),%d0
        jmp     tg_mode_table(%pc,%d0.w)
        .org    0x000350
tg_mode_table:
        dc.w    tg_mode0-tg_mode_table, tg_mode1-tg_mode_table

        .org    0x000360
tg_mode0:
        addq.w  #1,(RAM_MODE_HITS).w
        rts

        .org    0x000370
tg_mode1:
        addq.w  #2,(RAM_MODE_HITS).w
        bra.w   tg_mode0

        .org    0x000400
tg_vint:
        movem.l %d0-%d7/%a0-%a6,-(%sp)
        bra.w   tg_vint_tail

        .org    0x000420
tg_vint_tail:
        addq.l  #1,(RAM_VINTS).w
        clr.b   (RAM_VBL).w
        movem.l (%sp)+,%d0-%d7/%a0-%a6
        rte

        .org    0x000500
tg_busy:
        move.w  (RAM_BUSY).w,%d1
        beq.s   2f
        subq.w  #1,%d1
        lea     (RAM_ACC).w,%a0
1:      addq.w  #1,(%a0)
        addq.w  #1,2(%a0)
        dbf     %d1,1b
2:      rts

        .org    0x000580
tg_deferred:
        clr.w   (RAM_DEFER).w
        addq.w  #1,(RAM_DEFER_RUNS).w
        rts

        .org    0x000600
