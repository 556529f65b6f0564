/*
 * Runs the text editor dialog: it lists text groups and their entries, shows the selected entry in
 * one of two edit boxes and puts edits back into the project's ROM image. cur_main and cur_text
 * hold the selection and textchanged marks an edited box; a change of group or entry first passes
 * an edited box to Store, and a refusal puts the old selection back. LoadRom has to fill m_table
 * before the lists are built, since pointers, counts and block limits come from it. TextBlock
 * handles pointers and free space, the codec functions turn bytes into text and back, and DoSave
 * goes on to SaveRom only once Store has succeeded.
 */
#include "editors/text_items/Text.h"

#include "editors/text_items/TextBlock.h"
#include "editors/text_items/TextCodec.h"
#include "editors/text_items/TextEditorLinks.h"
#include "editors/text_items/TextStorage.h"
#include "labels/ingame_text_functions.h"
#include "labels/ingame_text_listbox.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "ui/ui_helpers.h"

#include "core/error_lines.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/prompts.h"
#include "platform/ui/spin_button.h"
#include "platform/ui/static.h"
#include "platform/ui/wait_cursor.h"
#include "project/VarnholdProject.h"

#include <QDialog>
#include <QFontDatabase>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace TextItems;

namespace {

// Output is cut at 511 bytes. The arguments go to a C variadic function, so a std::string must be
// passed with c_str() and a long long needs an "ll" format.
std::string Format(const char* format, auto... args)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Changes ASCII letters only and keeps every byte count, so UTF-8 sequences stay whole and offsets
// found in the result also fit the input.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return s;
}

// Characters (code points) in the first n bytes of a UTF-8 text.
int CodePoints(const std::string& s, std::size_t n)
{
    // Bytes of the form 10xxxxxx continue a character and are not counted: a two-byte letter such
    // as é counts once.
    int count = 0;
    for (std::size_t i = 0; i < n && i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            ++count;
    return count;
}

// The byte offset of code point k.
std::size_t ByteOfCodePoint(const std::string& s, int k)
{
    // In "aéb" code point 2 starts at byte 3. A k past the end gives the text's size, where a
    // search for a non-empty needle finds nothing and OnFind wraps round.
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == k)
                return i;
            ++count;
        }
    }
    return s.size();
}

// The refusal of a store has already been shown when this is thrown.
struct StoreRefused : std::runtime_error {
    StoreRefused() : std::runtime_error("The text was not stored.") {}
};

} // namespace

CText::CText(QWidget* parent, const Gui::ResourceInstance* resources)
    : CEditorWithBackground(IDD_TEXT, parent, resources)
{
    On(IDC_MAINLIST, LBN_SELCHANGE, [this] { OnSelchangeMainlist(); });
    On(IDC_TEXTLIST, LBN_SELCHANGE, [this] { OnSelchangeTextlist(); });
    On(IDC_EDITLABEL, BN_CLICKED, [this] { OnEditLabel(); });
    On(IDC_DTE, BN_CLICKED, [this] { OnViewWithDte(); });
    On(IDC_UPDATE, BN_CLICKED, [this] { OnUpdate(); });
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    // Both boxes share one flag, because only the box of the current group is shown.
    On(IDC_TEXTBOX, EN_CHANGE, [this] { textchanged = true; });
    On(IDC_DIALOGUEBOX, EN_CHANGE, [this] { textchanged = true; });
    // A typed pointer takes effect only through this button; LoadValues and a successful Store
    // disable it again.
    On(IDC_POINTER, EN_CHANGE, [this] { Get<Gui::Button>(IDC_CHANGEPTR).Enable(true); });
    On(IDC_CHANGEPTR, BN_CLICKED, [this] { OnChangePointer(); });
    On(IDC_DELETESLOT, BN_CLICKED, [this] { OnDeleteSlot(); });
    On(IDC_NEWSLOT, BN_CLICKED, [this] { OnNewSlot(); });
    On(IDC_TEXT_SPIN_PROLOGUE, UDN_DELTAPOS, [this] { OnPrologueSpin(); });
    On(IDINFO, BN_CLICKED, [this] { OnInfo(); });
    On(IDC_TEXT_BTN_FIND, BN_CLICKED, [this] { OnFind(); });
}

CText::~CText() = default;

bool CText::HasEntryNumbers() const
{
    return cur_main != -1 && cur_main != Intro;
}

// Decoding and encoding both use this table, so usedte decides how the box is filled and also
// which bytes its text becomes.
const TextTable& CText::Table() const
{
    return usedte ? m_proj->DteTable : m_proj->StdTable;
}

// The hidden box is not cleared, so the current text must be read and written through this id.
int CText::BoxId() const
{
    return IsMultiLine(cur_main) ? IDC_DIALOGUEBOX : IDC_TEXTBOX;
}

// Entries are numbered from 1 for the user: cur_text 0 is shown as #1.
std::string CText::EntryName() const
{
    return Format("%s #%d", GroupName(cur_main), cur_text + 1);
}

// Gives 0 outside the image, which lets the captions be drawn without a check. Store makes its own
// check before it writes.
int CText::PageByte(int offset) const
{
    return offset >= 0 && offset < static_cast<long long>(m_proj->ROM.size()) ? m_proj->GetRomByte(offset) : 0;
}

// The groups are narrowed down before LoadTextData runs, so the data is loaded for the remaining
// ones only.
void CText::LoadRom()
{
    const bool assembly = m_proj->ProjectTypeId == ProjectType::Asm;
    m_table = ReadGroupTable(m_proj->ValuesPath, assembly);
    if (assembly)
        KeepCoveredGroups(m_table, [this](const std::string& file) { return IncludeSize(*m_proj, file); });
    KeepGroupsInImage(m_table, static_cast<long long>(m_proj->ROM.size()));
    // With no group left there is nothing to edit, and OnInitDialog turns this exception into an
    // aborted dialog. If some groups remain, the table's message is only shown there as a warning.
    if (m_table.Empty())
        ErrorLines::Throw<std::runtime_error>("CText::LoadRom", "No text group can be shown.\n" + m_table.Message());
    LoadTextData(*m_proj, m_table);
}

bool CText::OnInitDialog()
{
    CEditorWithBackground::OnInitDialog();
    // The base class may already have given up; nothing may be loaded for a dialog that is
    // closing.
    if (InitAborted())
        return true;
    try {
        LoadRom();
        // The two text boxes show the platform's fixed-pitch face at the template's size, so the
        // screen-width guide holds: the template's face may resolve to a proportional one.
        const QFont templateFont = Gui::TemplateFont(Template());
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPixelSize(templateFont.pixelSize());
        fixed.setWeight(templateFont.weight());
        fixed.setItalic(templateFont.italic());
        Item(IDC_TEXTBOX)->setFont(fixed);
        Item(IDC_DIALOGUEBOX)->setFont(fixed);

        // Both page bytes go with the story group. Without it the epilogue caption shows 0 and the
        // spin button gets no range.
        const bool story = m_table.Has(Story);
        Get<Gui::Static>(IDC_TEXT_STATIC_EPILOGUE)
            .SetText(Format("Epilogue Last Page: %d", story ? PageByte(m_table.epilogueOffset) : 0));
        auto spin = Get<Gui::SpinButton>(IDC_TEXT_SPIN_PROLOGUE);
        if (story) {
            spin.SetRange32(0, m_table.storyCount);
            spin.SetPos32(PageByte(m_table.prologueOffset));
            ShowPrologueLastPage(PageByte(m_table.prologueOffset));
        }
        auto groups = Get<Gui::ListBox>(IDC_MAINLIST);
        groups.ResetContent();
        m_groupNumbers.clear();
        m_groupNames.clear();
        for (int g = 0; g < kGroupCount; ++g) {
            if (!m_table.Has(g))
                continue;
            // Absent groups get no row, so rows and group numbers can differ: when group 1 is
            // missing, row 1 stands for group 2. This vector leads from the row back to the group.
            m_groupNumbers.push_back(g);
            m_groupNames.emplace_back(GroupName(g));
            groups.SetItemData(groups.AddString(GroupName(g)), g);
        }
        groups.SetCurSel(0);
        if (const std::string message = m_table.Message(); !message.empty())
            Gui::Prompts::MessageBox(message, MB_OK | MB_ICONWARNING, {}, Window());
        // With no previous group, the call below goes straight to loading the first row and stores
        // nothing.
        cur_main = -1;
        OnSelchangeMainlist();
        m_title.text = "Text";
        m_title.startColour = 0;
        m_title.endColour = 0x4020FF;
        m_title.Init(Window());
    } catch (const std::exception& e) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    return true;
}

void CText::OnPaint(Gui::Canvas& canvas)
{
    m_title.Paint(canvas);
}

void CText::OnSelchangeMainlist()
{
    auto groups = Get<Gui::ListBox>(IDC_MAINLIST);
    // The list already shows the new row, but cur_main, cur_text and usedte still describe the old
    // entry, which is what Store needs.
    if (cur_main != -1 && textchanged && !Store(StoreWhen::Edited)) {
        // the refused text stays on show, and so does its group
        const auto at = std::find(m_groupNumbers.begin(), m_groupNumbers.end(), cur_main);
        // The list wants a row, not a group number, and the position in m_groupNumbers is that
        // row.
        groups.SetCurSel(static_cast<int>(at - m_groupNumbers.begin()));
        return;
    }
    const int sel = groups.GetCurSel();
    if (sel < 0 || sel >= static_cast<int>(m_groupNumbers.size()))
        return;
    cur_main = m_groupNumbers[sel];
    const auto& flags = m_proj->TextViewInDTE;
    // The flags may be fewer than the groups; a group without one is shown with the standard
    // table.
    usedte = cur_main < static_cast<int>(flags.size()) && flags[cur_main];
    const bool multi = IsMultiLine(cur_main);
    Get<Gui::Edit>(IDC_TEXTBOX).ShowWindow(multi ? SW_HIDE : SW_SHOW);
    Get<Gui::Edit>(IDC_DIALOGUEBOX).ShowWindow(multi ? SW_SHOW : SW_HIDE);
    Get<Gui::Button>(IDC_EDITLABEL).ShowWindow(cur_main == Dialogue ? SW_SHOW : SW_HIDE);
    Get<Gui::Button>(IDC_DTE).SetCheck(usedte ? 1 : 0);
    FillTextList();
    // The row number belonged to the previous group. With -1, OnSelchangeTextlist neither stores
    // nor refreshes before it loads the new entry.
    cur_text = -1;
    Get<Gui::ListBox>(IDC_TEXTLIST).SetCurSel(0);
    OnSelchangeTextlist();
}

// Rebuilds the rows for cur_main and caches the group's pointer values. The rebuild loses the
// selection, so the callers set it again.
void CText::FillTextList()
{
    const TextGroup& g = m_table.Get(cur_main);
    ptrtbl = g.ptrtbl;
    ptradd = g.IsIntro() ? 0 : g.ptradd;
    textcount = g.count;
    auto list = Get<Gui::ListBox>(IDC_TEXTLIST);
    {
        Ui::RedrawGuard guard(list.Widget());
        list.ResetContent();
        if (cur_main == Dialogue) {
            // As many rows as the pointer table holds in the image; the texts or labels read once.
            const long long inImage = (static_cast<long long>(m_proj->ROM.size()) - ptrtbl) / 2;
            // Pointers take two bytes each: a table that starts 10 bytes before the image's end
            // gives at most 5 rows, whatever textcount says. A table past the end gives a negative
            // number, which becomes 0 rows.
            const int rows = static_cast<int>(std::clamp<long long>(inImage, 0, textcount));
            const bool actual = ReadShowActualText(*m_proj);
            std::vector<std::string> names;
            if (actual) {
                for (auto& entry : Ingametext::LoadDialogueEntries(*m_proj, false))
                    names.push_back(std::move(entry.name));
            } else if (rows > 0) {
                names = LoadDialogueLabels(*m_proj);
            }
            // Rows beyond the names stay blank instead of being left out, so row i is always entry
            // i.
            for (int i = 0; i < rows; ++i)
                list.SetItemData(list.InsertString(i, i < static_cast<int>(names.size()) ? names[i] : std::string()),
                                 i);
        } else if (g.IsIntro()) {
            // The intro is a single text. One blank row gives it an entry 0 to select, and
            // LoadValues hides the list.
            list.SetItemData(list.AddString(""), 0);
        } else {
            Ingametext::FillTextListBox(*m_proj, ptrtbl, ptradd, textcount, usedte, &list);
        }
    }
}

void CText::OnSelchangeTextlist()
{
    auto list = Get<Gui::ListBox>(IDC_TEXTLIST);
    if (cur_text != -1 && textchanged) {
        if (!Store(StoreWhen::Edited)) {
            // Going back to the old row keeps the refused text and the selection together, so the
            // user can correct it.
            list.SetCurSel(cur_text);
            return;
        }
        // Has to run before cur_text moves on, because it redraws the row of cur_text. It keeps
        // the row the user has just selected.
        RefreshListEntry();
    }
    // This may be -1 in an empty list; LoadValues then clears the box and the pointer field.
    cur_text = list.GetCurSel();
    ShowEntryCaption();
    LoadValues();
}

void CText::ShowEntryCaption()
{
    auto caption = Get<Gui::Static>(IDC_STATIC_TEXTLISTINDEX);
    caption.ShowWindow(HasEntryNumbers() ? SW_SHOW : SW_HIDE);
    caption.SetText(cur_main == -1 || cur_text == -1 ? std::string("No selection")
                                                     : Format("%s # %d", GroupName(cur_main), cur_text + 1));
}

// Brings all controls in line with cur_main and cur_text. It replaces the box's text and clears
// textchanged, so a pending edit must be stored before the call.
void CText::LoadValues()
{
    const TextGroup& g = m_table.Get(cur_main);
    const bool multi = IsMultiLine(cur_main);
    const bool intro = g.IsIntro();
    Ui::InvalidateParentArea(Item(IDC_DIALOGUEBOX));
    const TextBlock block(*m_proj, g);
    std::string shown;
    if (cur_text != -1) {
        const long long offset = block.ShownOffset(cur_text);
        Get<Gui::Edit>(IDC_POINTER).SetText(offset < 0 ? std::string() : Format("%llX", offset));
        // Where TextAt gives no bytes the box stays empty, while the pointer field still shows the
        // offset.
        if (const auto bytes = block.TextAt(offset))
            shown = ToBoxText(DecodeBytes(*bytes, Table()));
    } else {
        Get<Gui::Edit>(IDC_POINTER).SetText("");
    }
    Get<Gui::Edit>(BoxId()).SetText(shown);
    // Only a row that differs from the box is rewritten, which spares a delete and an insert on
    // each selection.
    if (!multi && cur_text != -1 && Get<Gui::ListBox>(IDC_TEXTLIST).GetText(cur_text) != shown)
        RefreshListEntry();
    textstart = g.textstart;
    textend = g.textend;
    ptrtblstart = intro ? 0 : g.relocStart;
    // These limits make the entry count in the report below come out as one for the intro: (2 - 0)
    // / 2.
    ptrtblend = intro ? 2 : static_cast<int>(g.RelocEnd());
    if (cur_main == Story)
        ShowPrologueLastPage(PageByte(m_table.prologueOffset));
    // Must come before the buttons are set, because the new-slot button depends on the kab value
    // worked out here.
    UpdateFreeSpace();

    // Filling the pointer field above may run its change handler, which enables this button, so it
    // is disabled afterwards.
    Get<Gui::Button>(IDC_CHANGEPTR).Enable(false);
    Get<Gui::Button>(IDC_NEWSLOT).Enable(!intro && kab > 0 && cur_text != -1);
    Get<Gui::Edit>(IDC_POINTER).Enable(!intro);
    Get<Gui::Button>(IDC_EDITLABEL).Enable(!intro);
    Get<Gui::Button>(IDC_DELETESLOT).Enable(!intro);
    Get<Gui::ListBox>(IDC_TEXTLIST).ShowWindow(intro ? SW_HIDE : SW_SHOW);
    const int story = cur_main == Story ? SW_SHOW : SW_HIDE;
    Get<Gui::SpinButton>(IDC_TEXT_SPIN_PROLOGUE).ShowWindow(story);
    Get<Gui::Static>(IDC_TEXT_STATIC_PROLOGUE).ShowWindow(story);
    Get<Gui::Static>(IDC_TEXT_STATIC_EPILOGUE).ShowWindow(story);
    Get<Gui::Static>(IDC_TEXT_STATIC_SCRWIDTH).ShowWindow(multi ? SW_SHOW : SW_HIDE);
    Get<Gui::Static>(IDC_TEXT_STATIC_SCRLINE).ShowWindow(multi ? SW_SHOW : SW_HIDE);
    Get<Gui::Button>(IDC_DTE).ShowWindow(SW_SHOW);
    Get<Gui::Static>(IDC_TEXT_STATIC_PPUADDR).ShowWindow(SW_HIDE);
    Get<Gui::Edit>(IDC_TEXT_EDIT_PPUADDR).ShowWindow(SW_HIDE);
    // Cleared after the box is filled, since setting its text may raise the same change event as
    // typing and a load must not count as an edit.
    textchanged = false;
    if (multi)
        Ui::InvalidateParentArea(Item(IDC_DIALOGUEBOX));
    if (!intro)
        Ui::InvalidateParentArea(Item(IDC_TEXTLIST));
    TV_REPORT("CText::LoadValues",
              Format("LoadValues:  cur_main %d textstart %d textend %d ptrtblstart %d tempcount %d ptrtblend %d",
                     cur_main, textstart, textend, ptrtblstart, (ptrtblend - ptrtblstart) / 2, ptrtblend));
}

void CText::RefreshListEntry()
{
    // Dialogue rows hold the labels or texts that FillTextList read in one go, so they are not
    // rewritten here.
    if (cur_main == Dialogue || cur_text < 0)
        return;
    auto list = Get<Gui::ListBox>(IDC_TEXTLIST);
    const TextBlock block(*m_proj, m_table.Get(cur_main));
    const auto bytes = block.TextAt(block.ShownOffset(cur_text));
    const std::string text = bytes ? DecodeBytes(*bytes, Table()) : std::string();
    Ui::RedrawGuard guard(list.Widget());
    // The selected row may differ from cur_text while a selection change is under way, so it is
    // remembered and put back after the row is replaced.
    const int sel = list.GetCurSel();
    list.DeleteString(cur_text);
    list.SetItemData(list.InsertString(cur_text, text), cur_text);
    list.SetCurSel(sel);
}

// LoadValues and OnNewSlot rely on the cached kab, so this has to run again after a change to the
// block's texts or pointers.
void CText::UpdateFreeSpace()
{
    kab = TextBlock(*m_proj, m_table.Get(cur_main)).FreeSpace();
    Get<Gui::Static>(IDC_KAB).SetText(Format("%d", kab));
}

void CText::ShowPrologueLastPage(int page)
{
    Get<Gui::Static>(IDC_TEXT_STATIC_PROLOGUE).SetText(Format("Prologue Last Page: %d", page));
}

// True means stored or nothing to store. False means the old text stands and the user has already
// seen a message or answered No, so callers just stop.
bool CText::Store(StoreWhen when)
{
    const auto fail = [this](const std::string& message) {
        Gui::Prompts::MessageBox(message, MB_OK | MB_ICONERROR, {}, Window());
        return false;
    };
    // The spin button does not set textchanged, so the page byte is written ahead of the early
    // return below and gets its own range check.
    if (cur_main == Story) {
        if (m_table.prologueOffset < 0 || m_table.prologueOffset >= static_cast<long long>(m_proj->ROM.size()))
            return fail(Format("The prologue's last page at %X lies outside the ROM image.\nNothing was stored.",
                               m_table.prologueOffset));
        m_proj->SetRomByte(m_table.prologueOffset,
                           static_cast<std::uint8_t>(Get<Gui::SpinButton>(IDC_TEXT_SPIN_PROLOGUE).GetPos32()));
    }
    if (cur_text == -1 || (when == StoreWhen::Edited && !textchanged))
        return true;
    // The whole text is encoded before the block is touched, so an unknown character leaves the
    // stored text as it was.
    const Encoded encoded = EncodeText(Get<Gui::Edit>(BoxId()).GetText(), Table());
    if (!encoded.ok)
        return fail(Format("%s: the character '%s' at position %d has no entry in the %s table.\n"
                           "Write its byte as {XX}.",
                           EntryName().c_str(), encoded.badCharacter.c_str(), encoded.position,
                           usedte ? "DTE" : "standard"));
    TextBlock block(*m_proj, m_table.Get(cur_main));
    // Passed on to block.Store, so the question can come up in the middle of a store. An answer
    // other than Yes counts as a refusal.
    const auto confirm = [this] {
        return Gui::Prompts::MessageBox("This text is outside of the standard text block.\nIncreasing its size may "
                                        "write over other information.\nAre you sure you want to continue?",
                                        MB_YESNO | MB_ICONQUESTION, {}, Window()) == IDYES;
    };
    const StoreOutcome out = block.Store(cur_text, encoded.bytes, confirm);
    switch (out.status) {
    case StoreStatus::Stored: break;
    case StoreStatus::Declined: return false;
    case StoreStatus::NotEnoughSpace:
        // Shows how far the text would overdraw the block: with 5 bytes free and 8 more needed it
        // reads -3. kab itself keeps its value, since nothing was stored.
        Get<Gui::Static>(IDC_KAB).SetText(Format("%d", kab - out.diff));
        return fail(Format("Not enough free space in ROM.\n%s #%d is %d byte(s) over the free space of its block.",
                           GroupName(cur_main), cur_text + 1, out.over));
    case StoreStatus::OutsideImage:
        return fail(Format("%s: the text at offset %llX lies outside the ROM image.\nIt cannot be stored.",
                           EntryName().c_str(), out.offset));
    case StoreStatus::BlockOutsideImage:
        return fail(Format("%s: the text block %X-%X or its pointers lie outside the ROM image.\n"
                           "The text cannot be stored.",
                           EntryName().c_str(), textstart, textend));
    }
    // Only a stored text gets here, as the other outcomes have returned; after a refusal the box
    // still counts as edited.
    textchanged = false;
    Get<Gui::Button>(IDC_CHANGEPTR).Enable(false);
    return true;
}

// Stores even an unedited box and reports a refusal as an exception, where Store returns false.
void CText::StoreValues()
{
    if (!Store(StoreWhen::Always))
        throw StoreRefused();
}

bool CText::DoSave()
{
    // a refused store has shown its own message; the save stops there, before any file
    try {
        if (!Store(StoreWhen::Edited))
            return false;
    } catch (const std::exception& e) {
        Gui::Prompts::MessageBox(std::string("Unable to save ROM:\n") + e.what(), MB_OK | MB_ICONERROR, {}, Window());
        return false;
    }
    try {
        // The wait cursor ends with this block, also when SaveRom throws, so it is gone before the
        // error message appears.
        Gui::WaitCursor wait;
        SaveRom();
    } catch (const std::exception& e) {
        Gui::Prompts::MessageBox(std::string("Unable to save ROM:\n") + e.what(), MB_OK | MB_ICONERROR, {}, Window());
        return false;
    }
    return true;
}

void CText::SaveRom()
{
    SaveTextData(*m_proj, m_table);
}

// An unedited text is stored too. This matters after a switch of the DTE view, when the same
// characters may encode to different bytes.
void CText::OnUpdate()
{
    if (!Store(StoreWhen::Always))
        return;
    UpdateFreeSpace();
    RefreshListEntry();
}

void CText::OnViewWithDte()
{
    usedte = Get<Gui::Button>(IDC_DTE).GetCheck() == 1;
    auto& flags = m_proj->TextViewInDTE;
    // The vector is grown before it is indexed below; the added groups start with DTE off.
    if (cur_main >= static_cast<int>(flags.size()))
        flags.resize(CVarnholdProject::TEXTVIEW_COUNT, false);
    flags[cur_main] = usedte;
    // FillTextList does not use usedte for dialogue rows, so only the other groups need new ones.
    if (cur_main != Dialogue)
        FillTextList();
    // Restores the row lost in the refill. The edit box is not reloaded, so its text stays and the
    // next store encodes it with the newly chosen table.
    Get<Gui::ListBox>(IDC_TEXTLIST).SetCurSel(cur_text);
}

void CText::OnEditLabel()
{
    if (cur_main != Dialogue || cur_text < 0)
        return;
    auto list = Get<Gui::ListBox>(IDC_TEXTLIST);
    EditDialogueLabel(*m_proj, cur_text, list);
}

void CText::OnChangePointer()
{
    if (cur_text < 0)
        return;
    const std::string text = Get<Gui::Edit>(IDC_POINTER).GetText();
    long long value = 0;
    // Characters that are not hexadecimal digits are skipped, so "10 A0" reads as 0x10A0 and an
    // empty field as 0.
    for (char c : text) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d >= 0)
            value = std::min(value * 16 + d, 0xFFFFFFFFLL); // more digits cannot bring it back in range
    }
    TextBlock block(*m_proj, m_table.Get(cur_main));
    switch (block.ChangePointer(cur_text, value)) {
    case SlotStatus::OutOfRange:
        // A two-byte pointer reaches 0xFFFF beyond its base: with ptradd 0x8000 the range is 8000
        // - 17FFF.
        Gui::Prompts::MessageBox(Format("Pointer is out of range.\nMust be between %X - %X", ptradd, ptradd + 0xFFFF),
                                 MB_OK | MB_ICONERROR, {}, Window());
        break;
    case SlotStatus::OutsideImage:
        Gui::Prompts::MessageBox(EntryName() + ": the pointer lies outside the ROM image.", MB_OK | MB_ICONERROR, {},
                                 Window());
        break;
    default: RefreshListEntry(); break;
    }
    // Runs after a refusal as well, which puts the entry's actual pointer back in the field.
    LoadValues();
}

void CText::OnNewSlot()
{
    if (kab < 1) {
        Gui::Prompts::MessageBox("Not enough space in ROM.\nYou must have at least 1 byte free", MB_OK | MB_ICONERROR,
                                 {}, Window());
        return;
    }
    // Counts the free bytes back from the block's end: with textend 0x1000 and 0x20 free the entry
    // is pointed at 0xFE0. No row is added; the current entry gets the new place, and the value
    // travels through the pointer field because OnChangePointer reads it there.
    Get<Gui::Edit>(IDC_POINTER).SetText(Format("%X", textend - kab));
    OnChangePointer();
}

void CText::OnDeleteSlot()
{
    if (cur_text < 0)
        return;
    TextBlock block(*m_proj, m_table.Get(cur_main));
    const auto error = [this](const char* text) { Gui::Prompts::MessageBox(text, MB_OK | MB_ICONERROR, {}, Window()); };
    // Checked before the question, so the user is not asked to confirm a removal that would then
    // be refused.
    switch (block.CanDeleteSlot(cur_text)) {
    case SlotStatus::OutsideBlock:
    case SlotStatus::OutsideImage:
        return error("The slot is not in the standard text boundaries.\nCannot remove slot.");
    case SlotStatus::LastSlot: return error("This is the last slot.\nCannot delete the last slot.");
    default: break;
    }
    if (Gui::Prompts::MessageBox("Really remove current slot?\nThis text will be deleted.", MB_YESNO | MB_ICONQUESTION,
                                 {}, Window()) != IDYES)
        return;
    block.DeleteSlot(cur_text);
    RefreshListEntry();
    // The removal changes the entry's pointer and the free space, so the whole display is read
    // again.
    LoadValues();
}

void CText::OnPrologueSpin()
{
    const auto spin = Get<Gui::SpinButton>(IDC_TEXT_SPIN_PROLOGUE);
    const auto [lower, upper] = spin.GetRange32();
    const Gui::NotifyInfo& info = CurrentNotify();
    if (lower == -1 && upper == -1) {
        Gui::Prompts::MessageBox("Range wasn't set.", MB_OK | MB_ICONERROR, {}, Window());
    } else {
        // The notice arrives before the position changes, with the old position in item and the
        // step in subItem: 4 and 1 give page 5.
        const int page = info.item + info.subItem;
        // A step past either end leaves the caption alone. The limits are sorted first because a
        // spin range may run downwards.
        if (page >= std::min(lower, upper) && page <= std::max(lower, upper))
            ShowPrologueLastPage(page);
    }
    // Zero lets the control carry out the change.
    SetNotifyResult(0);
}

std::string CText::GetInfoText()
{
    return "In the text list:\n- single newlines {05} are shown as \\n;\n- double-newlines {01} are shown as \\2.\n\n"
           "In the text edit box:\n- with DTE on, adjacent single newline pairs will always save as double-newlines.\n"
           "- to save consecutive single newline characters, you'll have to turn DTE off.\n"
           "  e.g. three single newlines will save as \\2\\n (double newline followed by newline);\n"
           "       four single newlines will save as \\2\\2 (consecutive double newlines).";
}

void CText::OnInfo()
{
    Gui::Prompts::MessageBox(GetInfoText(), MB_OK | MB_ICONINFORMATION, {}, Window());
}

void CText::OnFind()
{
    const std::string needle = Lower(Get<Gui::Edit>(IDC_TEXT_EDIT_FIND).GetText());
    if (needle.empty())
        return;
    // The intro has one entry and a hidden list, so the search runs inside its box. For the other
    // groups it goes through the rows as they are shown.
    if (cur_main == Intro) {
        auto box = Get<Gui::Edit>(IDC_DIALOGUEBOX);
        // positions count the box's characters, a line break as one
        std::string text = box.GetText();
        std::string flat;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                flat += text[i];
        flat = Lower(flat);
        const auto [selStart, selEnd] = box.GetSel();
        // A selection is taken as the last hit, so the search goes on one character after its
        // start and can find overlapping hits: for "aa" in "aaa", the hit at 0 is followed by the
        // one at 1. Without a selection it starts at the caret.
        const int from = selStart != selEnd ? selStart + 1 : selEnd;
        std::size_t hit = flat.find(needle, ByteOfCodePoint(flat, from));
        // Nothing was found from there to the end, so the search wraps to the beginning.
        if (hit == std::string::npos)
            hit = flat.find(needle);
        if (hit != std::string::npos) {
            // The hit is a byte offset but the selection counts characters: after a leading é,
            // byte 2 is character 1.
            const int start = CodePoints(flat, hit);
            box.SetSel(start, start + CodePoints(needle, needle.size()));
        }
        return;
    }
    auto list = Get<Gui::ListBox>(IDC_TEXTLIST);
    const int count = list.GetCount();
    const int sel = list.GetCurSel();
    int found = -1;
    {
        Ui::RedrawGuard guard(list.Widget());
        const auto matches = [&](int i) { return Lower(list.GetText(i)).find(needle) != std::string::npos; };
        // Begins below the selected row; the second loop then starts again from the top and
        // includes that row, so a sole match is found again.
        for (int i = std::max(sel, 0) + 1; i < count && found < 0; ++i)
            if (matches(i))
                found = i;
        for (int i = 0; i < count && found < 0; ++i)
            if (matches(i))
                found = i;
    }
    if (found < 0)
        return;
    list.SetCurSel(found);
    // Takes the same path as a click, so an edited text is stored first and a refusal moves the
    // selection back.
    OnSelchangeTextlist();
}

void CText::OnOK()
{
    QWidget* find = Item(IDC_TEXT_EDIT_FIND);
    // the focus the dialog keeps, whether or not its window is the active one
    if (find && Window() && Window()->focusWidget() == find) {
        Notify(IDC_TEXT_BTN_FIND, BN_CLICKED);
        return;
    }
    // When the save fails the dialog stays open with the text still in its box.
    if (DoSave())
        EndDialog(IDOK);
}

int LaunchTextEditor(CVarnholdProject& project, CEntriesLoader* loader, QWidget* parent)
{
    CText editor(parent);
    // The project has to be set before DoModal, because OnInitDialog already reads the ROM image
    // through it.
    editor.m_proj = &project;
    editor.m_loader = loader;
    const int result = editor.DoModal();
    // OnOK gives this result only after DoSave has succeeded, so a failed save does not lead to
    // the settings being written.
    if (result == IDOK)
        project.SaveSettings();
    return result;
}
