.SEGMENT "BANK_0F"
Reset:
    SEI
    JMP Reset
Nmi:
Irq:
    RTI
.SEGMENT "VECTORS"
    .WORD Nmi, Reset, Irq
