/*
 * Loads a project's talk routines and sprite pointers, holds the element rows of one sprite for
 * editing, and writes the result to the ROM image or the assembly sources. Both project types are
 * edited in project_.ROM: an assembly load copies operands and pointers from the parsed source
 * into it, and a save turns them back into source text. LoadRom comes first, since it fills the
 * layout, routines and sprite flags used by the rest. Selecting a sprite stores the previous one,
 * finds the routine whose address is in the sprite's pointer and builds rows from the INI section
 * of that routine. StoreValues moves the rows into the image, and SaveRom writes only what is
 * there.
 */
#include "editors/text_items/SpriteDialogueModel.h"

#include "core/dialogue_helpers.h"
#include "core/error_lines.h"
#include "core/ini_functions.h"
#include "core/io_functions.h"
#include "core/path_functions.h"
#include "core/type_support.h"
#include "editors/text_items/HardcodedValueText.h"
#include "editors/text_items/TalkAsmStore.h"
#include "labels/editor_label_functions.h"
#include "project/VarnholdProject.h"
#include "project/dialogue_project_elements.h"
#include "ui/SpriteDialogueSettings.h"

#include <cstdio>
#include <set>
#include <stdexcept>

namespace {

// These names are relative to the project's asm folder. The two binaries are loaded and saved at
// bank0AOffset and dataOffset; the source file is the one given to the store with the jump table's
// label.
constexpr char Bank0AFile[] = "bank_0A.dat";
constexpr char ObjectDataFile[] = "bin/0E_95D5_objectdata.bin";
constexpr char SourceFile[] = "bank_0E.asm";
constexpr char Source[] = "SpriteDialogue2";

// Reads the settings anew on each call, so a changed setting counts from the next CheckAndDisable
// on.
bool ThrowOnBadSpriteAddr(CVarnholdProject& project)
{
    SpriteDialogueSettings settings(&project);
    settings.Read();
    return settings.ThrowOnBadSpriteAddr;
}

// Throws on an absent name, which stops an assembly load; a substitute number would give every
// item operand a wrong base.
int GetSymbolValue(const std::map<std::string, std::int32_t>& symbols, const std::string& name)
{
    auto it = symbols.find(name);
    if (it == symbols.end())
        throw std::invalid_argument("map doesn't contain key '" + name + " '.");
    return it->second;
}

// The number after "elem" as sscanf reads "elem%d"; -1 when there is none or it is negative.
int ElementNumber(const std::string& key)
{
    // "elem12" gives 12 and "elem3x" gives 3, because sscanf stops at the first character that is
    // no digit. "element" and "elem-2" give -1, and LoadElements skips such keys.
    if (!key.starts_with("elem"))
        return -1;
    int number = -1;
    if (std::sscanf(key.c_str(), "elem%d", &number) != 1 || number < 0)
        return -1;
    return number;
}

// The format must hold exactly one conversion for an int. snprintf cuts a result longer than 127
// characters.
std::string Format04x(const char* format, int value)
{
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

// The project and the label source are borrowed and must outlive the model. layout_ and fanfares_
// are still unfilled when values_ is given them; LoadRom fills them in place.
SpriteDialogueModel::SpriteDialogueModel(CVarnholdProject& project, ITalkLabelSource& labels, MessageSink show)
    : project_(project), labels_(labels), show_(std::move(show)), values_(project, layout_, fanfares_, labels)
{}

// Enters one word of the image with the flag it stands for. A missing entry reads as 0, and a
// written 0 is treated the same way: the user is told and defaultWord is used. If both fanfare
// names gave the same word, the one loaded later would win.
void SpriteDialogueModel::LoadFanfareValue(const std::string& name, int flag, int defaultWord)
{
    int word = Types::hex_to_int(Ini::ReadString(project_.ValuesPath, name, "value", "0x0"));
    if (word == 0) {
        show_("Can't find the fanfare value " + name + ": falling back to the DO1 default value.");
        word = defaultWord;
    }
    fanfares_[word] = flag;
}

void SpriteDialogueModel::LoadValues()
{
    const auto& values = project_.ValuesPath;
    layout_.ptrTableOffset = Ini::ReadHex(values, "TALKROUTINEPTRTABLE_OFFSET");
    // The distance from one pointer entry to the next, as PointerPlace uses it, and not the size
    // of the whole table.
    layout_.ptrTableBytes = Ini::ReadDec(values, "TALKROUTINEPTRTABLE_BYTES");
    layout_.ptrAdd = Ini::ReadHex(values, "TALKROUTINEPTRTABLE_PTRADD");
    layout_.dataOffset = Ini::ReadHex(values, "TALKROUTINEDATA_OFFSET");
    layout_.dataBytes = Ini::ReadDec(values, "TALKROUTINEDATA_BYTES");
    layout_.bank0AOffset = Ini::ReadHex(values, "BANK0A_OFFSET");
    // A pointer entry holds a two-byte word; a record must hold at least one byte.
    if (layout_.ptrTableBytes < 2)
        throw std::runtime_error("TALKROUTINEPTRTABLE_BYTES must be at least 2, not " +
                                 std::to_string(layout_.ptrTableBytes) + ".");
    if (layout_.dataBytes < 1)
        throw std::runtime_error("TALKROUTINEDATA_BYTES must be at least 1, not " + std::to_string(layout_.dataBytes) +
                                 ".");
}

void SpriteDialogueModel::LoadRom(ITalkAsmStore* store)
{
    project_.ClearROM();
    fanfares_.clear();
    LoadFanfareValue("talkfanfare", 1, PlayFanfareWord);
    LoadFanfareValue("notalksnd", 0, NoFanfareWord);
    LoadValues();
    spriteTexts_.clear();
    for (auto& entry : labels_.SpriteLabels())
        spriteTexts_.push_back(std::move(entry.name));
    // No sprite is editable until CheckAndDisable, the last step of either load, has set the real
    // flags. A load that throws before that leaves them all at -1.
    spriteFlags_.assign(spriteTexts_.size(), -1);
    // With no current sprite the next SelectSprite skips its store, which would otherwise write
    // rows of the earlier load into the new image.
    current_ = -1;
    selected_ = -1;
    rows_.clear();

    if (project_.ProjectTypeId == ProjectType::Rom) {
        std::vector<std::uint8_t> image;
        Io::load_binary(project_.WorkRomPath, image);
        project_.ROM = std::move(image);
        layout_.itemBase = Editorlabels::ReadAddressValue(project_, "items");
        layout_.unsram = Editorlabels::ReadAddressValue(project_, "unsram");
        // Without the item base every item operand would show and store the wrong item.
        if (layout_.itemBase < 0)
            throw std::runtime_error("The value 'items' is missing or is not an address.");
        LoadRomTalkRoutines();
    } else if (project_.ProjectTypeId == ProjectType::Asm) {
        if (!store)
            throw std::runtime_error("No assembly source store was given for this assembly project.");
        // The binaries go in before LoadAsmTalkRoutines, which writes single operands and pointers
        // into the image; loading a binary afterwards could put the file's bytes over them.
        store->LoadAsmBin(Bank0AFile, layout_.bank0AOffset);
        store->LoadAsmBin(ObjectDataFile, layout_.dataOffset);
        layout_.itemBase = GetSymbolValue(project_.VariablesAndConstants, "items");
        layout_.unsram = GetSymbolValue(project_.VariablesAndConstants, "unsram");
        LoadAsmTalkRoutines(*store);
    }
}

// Keeps routineMap_ and routines_ in step. The first of two equal names stays. routines_ keeps the
// order of arrival, which is the order selected_ counts in.
void SpriteDialogueModel::AddRoutine(const std::string& name, int address)
{
    if (routineMap_.contains(name))
        return;
    routineMap_[name] = address;
    routines_.push_back({name, address});
}

// The names and addresses come from the INI. A routine with address 0 is listed too, but no sprite
// is accepted as using it, since CheckAndDisable rejects a pointer word of 0.
void SpriteDialogueModel::LoadRomTalkRoutines()
{
    routines_.clear();
    routineMap_.clear();
    for (const auto& name : SpriteHandlerChecks::GetIniTalkRoutines(project_.DialoguePath))
        AddRoutine(name, SpriteHandlerChecks::IniBankAddress(project_.DialoguePath, name));
    CheckAndDisable();
}

std::string SpriteDialogueModel::SourcePath() const
{
    return Paths::Combine({project_.ProjectFolder, "asm", SourceFile});
}

// Empty when the INI has no such entry. Load and save both use this label, so they address the
// same table.
std::string SpriteDialogueModel::JumpTableLabel() const
{
    return Ini::ReadString(project_.DialoguePath, "Label_TalkJumpTable", "value", "");
}

// Works in 64 bits, so that a large index or stride can't wrap before the range check. With a
// table at 0x100 and 2 bytes per entry, sprite 5 has its word at 0x10A.
std::int64_t SpriteDialogueModel::PointerPlace(int sprite) const
{
    const std::int64_t place = std::int64_t{layout_.ptrTableOffset} + std::int64_t{sprite} * layout_.ptrTableBytes;
    project_.CheckRomRange(place, 2);
    return place;
}

int SpriteDialogueModel::PointerWord(int sprite) const
{
    if (sprite < 0)
        return 0;
    return project_.GetRomWord(PointerPlace(sprite));
}

// Turns an operand's bank address into an offset in the image: address 0x9700, offset 3 and a
// ptrAdd of 0x10 give 0x9713. All bytes of the operand must lie inside, so a two-byte operand may
// start no later than two bytes before the end.
std::int64_t SpriteDialogueModel::OperandPlace(int address, std::uint32_t offset, int width, const std::string& routine,
                                               const std::string& tag) const
{
    const std::int64_t place = std::int64_t{address} + offset + layout_.ptrAdd;
    if (place < 0 || place + width > static_cast<std::int64_t>(project_.ROM.size()))
        throw std::runtime_error("The operand of " + routine + " " + tag + " at offset " +
                                 Format04x("0x%X", static_cast<int>(place)) + " lies outside the ROM image.");
    return place;
}

// Lets the rest of the model work on the image as in a ROM project: the operands of each handler
// are written to the places the INI gives, then each sprite's routine name becomes a pointer word.
void SpriteDialogueModel::LoadAsmTalkRoutines(ITalkAsmStore& store)
{
    routines_.clear();
    routineMap_.clear();
    talkNames_.clear();
    handlers_.clear();
    store.LoadDialogue(SourcePath(), JumpTableLabel(), talkNames_, handlers_);
    const auto& symbols = project_.VariablesAndConstants;
    for (const auto& [name, elements] : handlers_) {
        const int address = SpriteHandlerChecks::IniBankAddress(project_.DialoguePath, name);
        // Without an address there is no place for the operands. The routine also stays out of
        // routineMap_, so the pointers of sprites that name it are not set below.
        if (address == 0)
            continue;
        AddRoutine(name, address);
        for (const auto& element : elements) {
            const auto entry = dialogue_helpers::ReadProjectElement(project_, name, element.tag);
            // SaveAsmTalkData makes the same test, so elements of other kinds keep their source
            // text.
            if (!entry.name.starts_with("hc"))
                continue;
            const int value = SpriteDialogueText::TextToValue(symbols, element.value);
            if (entry.name == "hcfanfare") {
                int word = 0x0002; // reads back as an ignored fanfare
                // The source holds the flag while the image holds the word, so the map is searched
                // backwards: a source value of 1 finds the word that LoadFanfareValue entered with
                // flag 1.
                for (const auto& [fanfareWord, flag] : fanfares_)
                    if (flag == value) {
                        word = fanfareWord;
                        break;
                    }
                project_.SetRomWord(OperandPlace(address, entry.offset, 2, name, element.tag),
                                    static_cast<std::uint16_t>(word));
            } else if (element.valuetype == 8) {
                // Only the low byte fits: 0x123 is stored as 0x23. SaveAsmTalkData must read with
                // the same width and compare under the same mask, or untouched operands would look
                // changed.
                project_.SetRomByte(OperandPlace(address, entry.offset, 1, name, element.tag),
                                    static_cast<std::uint8_t>(value & 0xFF));
            } else {
                project_.SetRomWord(OperandPlace(address, entry.offset, 2, name, element.tag),
                                    static_cast<std::uint16_t>(value & 0xFFFF));
            }
        }
    }
    // More names than sprites: the names past the sprite list have no pointer entry.
    const std::size_t count = std::min(talkNames_.size(), spriteTexts_.size());
    // Position i in the names list belongs to sprite i. A name without a known routine leaves the
    // sprite's pointer word as it is.
    for (std::size_t i = 0; i < count; ++i) {
        auto it = routineMap_.find(talkNames_[i]);
        if (it != routineMap_.end() && it->second != 0)
            project_.SetRomWord(PointerPlace(static_cast<int>(i)), static_cast<std::uint16_t>(it->second));
    }
    CheckAndDisable();
}

// First compares the routines of the INI with those of the project and reports differences, then
// decides for each sprite whether it can be edited. Assembly projects are matched by routine name,
// ROM projects by address, as the image holds no names.
void SpriteDialogueModel::CheckAndDisable()
{
    const bool throwOnBad = ThrowOnBadSpriteAddr(project_);
    const auto iniRoutines = SpriteHandlerChecks::GetIniTalkRoutines(project_.DialoguePath);
    const bool isAsm = project_.ProjectTypeId == ProjectType::Asm;
    std::vector<std::string> missing;
    if (isAsm) {
        std::vector<std::string> names;
        for (const auto& [name, elements] : handlers_)
            names.push_back(name);
        missing = SpriteHandlerChecks::AsmRoutinesMissingFromIni(
            names, std::set<std::string>(iniRoutines.begin(), iniRoutines.end()));
    } else {
        std::set<int> addresses;
        // An address of 0 means the routine has none, so it can't account for a routine of the
        // project. Names that share an address count once here.
        for (const auto& name : iniRoutines)
            if (int address = SpriteHandlerChecks::IniBankAddress(project_.DialoguePath, name); address != 0)
                addresses.insert(address);
        missing = SpriteHandlerChecks::RomRoutinesMissingFromIni(routineMap_, addresses);
    }
    SpriteHandlerChecks::CheckHandlerSync(static_cast<int>(iniRoutines.size()), static_cast<int>(routineMap_.size()),
                                          missing, throwOnBad, show_);

    std::vector<SpriteHandlerChecks::SpriteHandler> sprites;
    for (std::size_t j = 0; j < spriteTexts_.size(); ++j) {
        SpriteHandlerChecks::SpriteHandler sprite;
        if (isAsm) {
            // Sprites past the end of the names list have no handler.
            const std::string name = j < talkNames_.size() ? talkNames_[j] : std::string();
            sprite.valid = !name.empty() && handlers_.contains(name);
            sprite.line = SpriteHandlerChecks::AsmSpriteLine(spriteTexts_[j], name);
        } else {
            const int word = PointerWord(static_cast<int>(j));
            bool known = false;
            for (const auto& routine : routines_)
                known = known || routine.address == word;
            // The test for 0 is needed because routines_ may hold a routine whose address is 0.
            sprite.valid = word != 0 && known;
            sprite.line = SpriteHandlerChecks::RomSpriteLine(spriteTexts_[j], word);
        }
        sprites.push_back(std::move(sprite));
    }
    // There is one entry for each sprite text, in the same order, because the flags are looked up
    // by sprite number.
    spriteFlags_ = SpriteHandlerChecks::DisableInvalidSprites(sprites, throwOnBad, show_);
}

// The bounds are tested first, so -1 and numbers past the last sprite simply count as not
// editable.
bool SpriteDialogueModel::IsEditable(int sprite) const
{
    return sprite >= 0 && static_cast<std::size_t>(sprite) < spriteFlags_.size() &&
           spriteFlags_[static_cast<std::size_t>(sprite)] != -1;
}

// The reason shown in place of the rows; empty without a current sprite or when it can be edited.
// A word of 0x1F is written as $001f, and a word of 0 gets the text without an address.
std::string SpriteDialogueModel::Message() const
{
    if (current_ < 0 || IsEditable(current_))
        return {};
    const int word = PointerWord(current_);
    if (word != 0)
        return Format04x("Can't edit this sprite because it uses an unmapped routine at bank address $%04x", word);
    return "Can't edit this sprite because it uses an unknown routine";
}

// The store must come before current_ changes, because StoreValues writes the rows to the sprite
// that current_ names.
void SpriteDialogueModel::SelectSprite(int sprite)
{
    if (current_ >= 0)
        StoreValues();
    ShowSprite(sprite);
}

void SpriteDialogueModel::ShowSprite(int sprite)
{
    current_ = sprite;
    values_.SetSprite(sprite);
    rows_.clear();
    if (!IsEditable(sprite))
        return;
    const int word = PointerWord(sprite);
    // A word that matches no routine leaves no routine selected, so a store keeps the word.
    selected_ = -1;
    // When several routines share the address, the first in the list is taken.
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].address == word) {
            selected_ = static_cast<int>(i);
            break;
        }
    LoadElements();
}

// An index outside the list becomes -1, which leaves no rows. The pointer in the image is not
// touched until StoreValues.
void SpriteDialogueModel::SelectRoutine(int index)
{
    selected_ = index >= 0 && static_cast<std::size_t>(index) < routines_.size() ? index : -1;
    LoadElements();
}

// The empty name is how LoadElements and StoreValues recognise that no routine is selected.
std::string SpriteDialogueModel::RoutineName() const
{
    return selected_ < 0 ? std::string() : routines_[static_cast<std::size_t>(selected_)].name;
}

void SpriteDialogueModel::LoadElements()
{
    rows_.clear();
    const auto routine = RoutineName();
    if (routine.empty())
        return;
    const int address = SpriteHandlerChecks::IniBankAddress(project_.DialoguePath, routine);
    for (const auto& key : Ini::GetSectionKeys(project_.DialoguePath, routine)) {
        const int number = ElementNumber(key);
        if (number < 0)
            continue;
        TalkRow row;
        row.key = number;
        LoadElement(row, address, routine);
        // Places a row by its number as far as the rows already there allow: for the keys elem2,
        // elem0, elem1 the positions are 0, 0 and 1, which ends as 0, 1, 2. When numbers are left
        // out, a row's position differs from its number, so the element is identified by row.key.
        const auto position = std::min(static_cast<std::size_t>(number), rows_.size());
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(position), std::move(row));
    }
}

// A failure does not stop the load: the row keeps the error as its text and gets the value -1,
// which bars it from being edited and stored, while the other rows stay usable.
void SpriteDialogueModel::LoadElement(TalkRow& row, int bankAddress, const std::string& routine)
{
    const auto key = dialogue_helpers::ElementKey(row.key);
    try {
        const auto element = dialogue_helpers::ReadProjectElement(project_, routine, key);
        row.type = element.name;
        // The INI and the source must describe the same element, so the handler's entry at this
        // number has to carry the same tag. Otherwise the row would pair one element's description
        // with another's operand.
        if (project_.ProjectTypeId == ProjectType::Asm) {
            auto it = handlers_.find(routine);
            if (it == handlers_.end())
                throw std::runtime_error("can't find elementlist for routine '" + routine + "' while loading element " +
                                         std::to_string(row.key));
            if (static_cast<std::size_t>(row.key) >= it->second.size())
                throw std::runtime_error("Index '" + std::to_string(row.key) + "' is out of range for routine '" +
                                         routine + "', can't load element ");
            if (it->second[static_cast<std::size_t>(row.key)].tag != key)
                throw std::runtime_error("Index '" + std::to_string(row.key) +
                                         "' element doesn't match the element specified in routine '" + routine + "'");
        }
        const auto location = TalkElementValues::LocationText(element.name, element.offset, element.value);
        const auto value = values_.GetElementValue(row.key, bankAddress, element.name, location);
        row.text = value.text;
        row.value = value.value;
        row.desc = element.comment;
    } catch (const std::exception& e) {
        TV_ERROR("CSpriteDialogue2::LoadElement", e.what());
        row.text = "Error loading '" + key + "'";
        row.desc = e.what();
        row.value = -1;
    }
}

void SpriteDialogueModel::StoreValues()
{
    if (!IsEditable(current_))
        return;
    // Without a selected routine the pointer word stays as it was, so a sprite with an unmatched
    // address is not redirected by merely being looked at.
    if (selected_ >= 0)
        project_.SetRomWord(PointerPlace(current_),
                            static_cast<std::uint16_t>(routines_[static_cast<std::size_t>(selected_)].address));
    const auto routine = RoutineName();
    if (routine.empty())
        return;
    const int address = SpriteHandlerChecks::IniBankAddress(project_.DialoguePath, routine);
    // Rows with -1 hold an error message and no value, so writing them would damage the operand.
    for (const auto& row : rows_)
        if (row.value != -1)
            StoreElement(row, address, routine);
}

void SpriteDialogueModel::StoreElement(const TalkRow& row, int bankAddress, const std::string& routine)
{
    const auto key = dialogue_helpers::ElementKey(row.key);
    // The element is read again, so that only its comment changes and its name, offset and value
    // go back to the INI as they were. The edited value itself goes to the image through
    // SetRomValue.
    auto element = dialogue_helpers::ReadProjectElement(project_, routine, key);
    const auto location = TalkElementValues::LocationText(element.name, element.offset, element.value);
    values_.SetRomValue(row.key, bankAddress, element.name, location, row.text, row.value);
    // The parsed handler keeps its own comment, which goes out with the assembly source; it is
    // found by tag, and a routine without a handler is passed over.
    if (auto it = handlers_.find(routine); it != handlers_.end())
        for (auto& handlerElement : it->second)
            if (handlerElement.tag == key)
                handlerElement.comment = row.desc;
    element.comment = row.desc;
    dialogue_helpers::WriteProjectElement(project_, routine, key, element);
}

// None covers a row number out of range, a row that failed to load and a type that has no editor;
// only the last is logged.
ElementEdit SpriteDialogueModel::ValueEdit(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() || rows_[static_cast<std::size_t>(row)].value == -1)
        return ElementEdit::None;
    const auto& type = rows_[static_cast<std::size_t>(row)].type;
    const auto edit = TalkElementValues::EditOf(type);
    if (edit == ElementEdit::None)
        TV_ERROR("CSpriteDialogue2::EditElementValue", " Unable to edit unknown element: type '" + type + "' value '" +
                                                           rows_[static_cast<std::size_t>(row)].text + "'");
    return edit;
}

// The list depends on the row's type alone, so rows of one type offer the same choices.
ITalkLabelSource::Entries SpriteDialogueModel::Choices(int row)
{
    return values_.Choices(rows_.at(static_cast<std::size_t>(row)).type);
}

// Changes the row only; the image gets the value in StoreValues.
void SpriteDialogueModel::CommitChoice(int row, const std::string& text, int value)
{
    auto& target = rows_.at(static_cast<std::size_t>(row));
    target.text = text;
    target.value = value;
}

// Keeps the low byte and writes the text anew from it, so the two agree: 300 becomes 44, or 0x2C.
// A result from 0 to 255 can't be mistaken for the -1 of a failed row. A text that can't be read
// leaves the row unchanged.
bool SpriteDialogueModel::CommitNumber(int row, const std::string& text)
{
    auto& target = rows_.at(static_cast<std::size_t>(row));
    int value = 0;
    try {
        value = Types::to_int(text) & 0xFF;
    } catch (const std::exception& e) {
        TV_ERROR("CSpriteDialogue2::EditElementValue",
                 std::string("the number '") + text + "' can't be read (" + e.what() + "), the edit will be ignored.");
        return false;
    }
    target.value = value;
    target.text = TalkElementValues::EditOf(target.type) == ElementEdit::DecimalNumber ? Types::int_to_dec(value)
                                                                                       : Types::int_to_addr(value);
    return true;
}

void SpriteDialogueModel::CommitDescription(int row, const std::string& text)
{
    rows_.at(static_cast<std::size_t>(row)).desc = text;
}

// Tells whether a source text still stands for the value in the image. The mask cuts the text's
// value to the operand's width: under 0xFF a text worth 0x123 holds 0x23. A mask of ~0 compares
// all bits.
bool SpriteDialogueModel::HoldsValue(const std::string& text, int value, int mask) const
{
    try {
        return (SpriteDialogueText::TextToValue(project_.VariablesAndConstants, text) & mask) == value;
    } catch (const std::invalid_argument&) {
        return false; // a text that no longer reads is written afresh
    }
}

void SpriteDialogueModel::SaveAsmTalkData(ITalkAsmStore& store)
{
    const auto& symbols = project_.VariablesAndConstants;
    const SpriteDialogueText::NamesReader names = [this](const std::vector<std::string>& valueNames) {
        return SpriteDialogue_Helpers::read_names_vector(project_, valueNames);
    };
    // The changes are made on copies, which replace the members only after SaveDialogue has
    // returned, so a failed save leaves the model as it was.
    auto talkNames = talkNames_;
    auto handlers = handlers_;
    for (std::size_t i = 0; i < spriteFlags_.size() && i < talkNames.size(); ++i) {
        if (spriteFlags_[i] == -1)
            continue;
        const int word = PointerWord(static_cast<int>(i));
        const std::string* routine = nullptr;
        // Goes from the pointer word back to a name. If two names share the address, the first one
        // the map yields is written.
        for (const auto& [name, address] : routineMap_)
            if (address == word) {
                routine = &name;
                break;
            }
        if (!routine) {
            TV_ERROR("CSpriteDialogue2::SaveAsmTalkData",
                     "Unmapped routines cannot be used, so sprite " + std::to_string(i) + " will not be saved");
            continue;
        }
        talkNames[i] = *routine;
        // The names in routineMap_ were taken from handlers_ during the load, so the lookup finds
        // an entry. A routine used by several sprites is visited again for each; by then its texts
        // hold their values and stay.
        for (auto& element : handlers[*routine]) {
            const auto entry = dialogue_helpers::ReadProjectElement(project_, *routine, element.tag);
            if (!entry.name.starts_with("hc"))
                continue;
            if (entry.name == "hcfanfare") {
                const int operand = project_.GetRomWord(OperandPlace(word, entry.offset, 2, *routine, element.tag));
                // A word without a flag, such as the 0x0002 a load may have put there, leaves the
                // source text alone.
                if (auto it = fanfares_.find(operand);
                    it != fanfares_.end() && !HoldsValue(element.value, it->second, ~0))
                    element.value = SpriteDialogueText::ValueToText(symbols, names, "hcfanfare", it->second);
                continue;
            }
            const int width = element.valuetype == 8 ? 1 : 2;
            const auto place = OperandPlace(word, entry.offset, width, *routine, element.tag);
            const int operand = width == 1 ? project_.GetRomByte(place) : project_.GetRomWord(place);
            // An operand whose value the user left alone keeps its text (its symbol, its number
            // form, the line's spacing): only a changed value gets the text the editor makes of it.
            if (!HoldsValue(element.value, operand, width == 1 ? 0xFF : 0xFFFF))
                element.value = SpriteDialogueText::ValueToText(symbols, names, entry.name, operand);
        }
    }
    store.SaveDialogue(SourcePath(), JumpTableLabel(), talkNames, handlers);
    talkNames_ = std::move(talkNames);
    handlers_ = std::move(handlers);
}

void SpriteDialogueModel::SaveRom(ITalkAsmStore* store, const std::function<bool()>& saveIni)
{
    // Copied before saveIni runs, so that the error names the path in use when the save began.
    const std::string iniPath = project_.DialoguePath;
    if (project_.ProjectTypeId == ProjectType::Rom) {
        Io::save_binary(project_.WorkRomPath, project_.ROM);
    } else if (project_.ProjectTypeId == ProjectType::Asm) {
        if (!store)
            throw std::runtime_error("No assembly source store was given for this assembly project.");
        // Every file is checked before the first one is written.
        for (const char* file : {SourceFile, Bank0AFile, ObjectDataFile}) {
            const auto path = Paths::Combine({project_.ProjectFolder, "asm", file});
            if (!Paths::FileExists(path) || Paths::FileSize(path) == 0)
                throw std::runtime_error("The file " + path + " is missing or empty.");
        }
        // Comes before the binaries, so an operand outside the image stops the save while no file
        // has been written.
        SaveAsmTalkData(*store);
        store->SaveAsmBin(Bank0AFile, layout_.bank0AOffset);
        store->SaveAsmBin(ObjectDataFile, layout_.dataOffset);
    } else {
        throw std::runtime_error("This editor doesn't support '" + project_.ProjectTypeName + "'.");
    }
    // The INI goes last, so when this fails the image or the sources have already been written.
    if (!saveIni())
        throw std::runtime_error("Unable to save the dialogue INI " + iniPath);
}
