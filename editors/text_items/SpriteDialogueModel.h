#pragma once
// The sprite dialogue editor's data without windows: the talk tables' places, the routines and
// which sprite may be edited, the rows of the shown routine's elements, and the two roads that
// fill the ROM image from the project and write it back. The dialog mirrors this into its
// controls. Failures are exceptions; texts that only inform go to the message sink.
#include "core/talkelement.h"
#include "editors/text_items/HandlerChecks.h"
#include "editors/text_items/TalkElementValues.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CVarnholdProject;
class ITalkAsmStore;
class ITalkLabelSource;

// One row of the element list. The key number stays with the row, so a section whose keys have
// gaps or come out of order never stores one element at another's place.
struct TalkRow {
    int key = -1;
    std::string type;
    std::string text;
    std::string desc;
    int value = -1; // -1: an error row or a value that is neither stored nor edited
};

struct TalkRoutine {
    std::string name;
    int address = 0;
};

class SpriteDialogueModel {
public:
    using TalkHandlers = std::map<std::string, std::vector<talkelement>>;
    using MessageSink = SpriteHandlerChecks::MessageSink;

    SpriteDialogueModel(CVarnholdProject& project, ITalkLabelSource& labels, MessageSink show);

    // Clears the image and fills it: the working ROM, or the includes and bank_0E.asm through the
    // store. Throws; the store is only used for an assembly project.
    void LoadRom(ITalkAsmStore* store);
    // Writes the ROM, or the source and both includes (checked before the first write). The
    // dialogue ini working copy goes back afterwards through saveIni; false fails the save.
    void SaveRom(ITalkAsmStore* store, const std::function<bool()>& saveIni);

    const std::vector<std::string>& SpriteTexts() const { return spriteTexts_; }
    const std::vector<int>& SpriteFlags() const { return spriteFlags_; }
    const std::vector<TalkRoutine>& Routines() const { return routines_; }
    const std::vector<std::string>& TalkNames() const { return talkNames_; }
    const TalkHandlers& Handlers() const { return handlers_; }
    const TalkLayout& Layout() const { return layout_; }
    const FanfareTable& Fanfares() const { return fanfares_; }

    int CurrentSprite() const { return current_; }
    int SelectedRoutine() const { return selected_; }
    bool IsEditable(int sprite) const;
    int PointerWord(int sprite) const;
    // Why the current sprite cannot be edited; empty when it can.
    std::string Message() const;

    // The sprite selection: stores the current sprite, then shows the new one.
    void SelectSprite(int sprite);
    void ShowSprite(int sprite);
    // A routine chosen in the combo: the rows are rebuilt; nothing is stored yet.
    void SelectRoutine(int index);
    void StoreValues();

    std::vector<TalkRow>& Rows() { return rows_; }
    const std::vector<TalkRow>& Rows() const { return rows_; }
    void LoadElements();

    // The in-place edits of a row's value and description. A row with value -1 is not edited.
    ElementEdit ValueEdit(int row) const;
    ITalkLabelSource::Entries Choices(int row);
    void CommitChoice(int row, const std::string& text, int value);
    // A text Types::to_int refuses is logged and ignored (false).
    bool CommitNumber(int row, const std::string& text);
    void CommitDescription(int row, const std::string& text);

private:
    void LoadValues();
    void LoadFanfareValue(const std::string& name, int flag, int defaultWord);
    void LoadRomTalkRoutines();
    void LoadAsmTalkRoutines(ITalkAsmStore& store);
    void SaveAsmTalkData(ITalkAsmStore& store);
    // Whether an operand text of the source reads as the value (within the mask).
    bool HoldsValue(const std::string& text, int value, int mask) const;
    void AddRoutine(const std::string& name, int address);
    void CheckAndDisable();
    void LoadElement(TalkRow& row, int bankAddress, const std::string& routine);
    void StoreElement(const TalkRow& row, int bankAddress, const std::string& routine);
    std::int64_t PointerPlace(int sprite) const;
    std::int64_t OperandPlace(int address, std::uint32_t offset, int width, const std::string& routine,
                              const std::string& tag) const;
    std::string SourcePath() const;
    std::string JumpTableLabel() const;
    std::string RoutineName() const;

    CVarnholdProject& project_;
    ITalkLabelSource& labels_;
    MessageSink show_;
    TalkLayout layout_;
    FanfareTable fanfares_;
    TalkElementValues values_;
    std::vector<std::string> spriteTexts_;
    std::vector<int> spriteFlags_;
    std::vector<std::string> talkNames_;
    TalkHandlers handlers_;
    std::vector<TalkRoutine> routines_;
    std::map<std::string, int> routineMap_;
    std::vector<TalkRow> rows_;
    int current_ = -1;
    int selected_ = -1;
};
