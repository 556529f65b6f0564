.include "constants.inc"
.include "variables.inc"
.SEGMENT "BANK_0B"

StartStats:
    LDA #$1B        ; |:opval HP_GAIN
    STA tmp
    CMP #HP_START   ; |:opval HP_CMP
    BEQ @skip       ; |:cond FAST_FLAG ?"BEQ":"BNE"
    LDA #%00000110  ; binary operand |:opval BIN_VAL
@skip:
    JSR StartStats  ; |:dlg DLG_PLACE
    RTS

; |:table CLASS_STATS
    .BYTE $0A, $0B   ; row 1
    ; a comment inside the table
    .BYTE $0C, $0D   ; row 2
    .BYTE $FF        ; |:ignore
    .BYTE 14, %00001111
; |:endtable
    .BYTE $EE

lut_Words:
    .WORD $ABCD, lut_A
    .WORD ITEM_HERB
lut_Far:
 .FARADDR $0B9000
lut_Single:
    ; value follows
    .BYTE $08, $06
lut_Inline: .BYTE $09
NextLabel:
    .BYTE 2
