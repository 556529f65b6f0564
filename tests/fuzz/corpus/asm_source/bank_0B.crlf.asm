.include "constants.inc"
.include "variables.inc"
.SEGMENT "BANK_0B"

StartStats:
    LDA #$0A        ; |:opval HP_GAIN
    STA tmp
    CMP #HP_START   ; |:opval HP_CMP
    BNE @skip       ; |:cond FAST_FLAG ?"BEQ":"BNE"
    LDA #%00000101  ; binary operand |:opval BIN_VAL
@skip:
    JSR StartStats  ; |:dlg DLG_PLACE
    RTS

; |:table CLASS_STATS
    .BYTE $01, $02   ; row 1
    ; a comment inside the table
    .BYTE $03, $04   ; row 2
    .BYTE $FF        ; |:ignore
    .BYTE 5, %00000110
; |:endtable
    .BYTE $EE

lut_Words:
    .WORD $1234, lut_A
    .WORD ITEM_HERB
lut_Far: .FARADDR $0A8000
lut_Single:
    ; value follows
    .BYTE $05, $06
lut_Inline: .BYTE $07
NextLabel:
    .BYTE 1
