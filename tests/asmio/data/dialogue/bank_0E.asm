.include "constants.inc"
.include "variables.inc"
.SEGMENT "BANK_0E"

lut_MapObjTalkJumpTbl:
    .WORD Talk_None, Talk_Guard
    .WORD Talk_Sage

Talk_None:
    RTS

Talk_Guard:
    LDA #ITEM_HERB   ; item given ;|:elem0
    LDX tmp+1        ; text shown |:elem1
    INC dlg_sfx      ; fanfare |:elem2 ?"INC":"LDA"
@done:
    RTS

Talk_Sage:
    LDA #$0A         ;|:elem0
    RTS

; END_OF_TALK_ROUTINES
Talk_After:
    RTS
