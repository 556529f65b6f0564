/*
 * Shows a SpriteDialogueModel in a sprite list, a routine combo and a grid of element rows, and
 * carries the user's edits back into it. Opening the dialog makes the label source, then the model
 * on top of it, loads the data and only then fills the controls. A new sprite or routine first
 * closes open popups, then goes to the model, and the controls are refilled from what the model
 * holds. Cell edits pass through one shared in-place combo or edit box, whose commit callback
 * changes the model's row and redraws it. Loading and saving go through the model too, under a
 * waiting window for assembly projects.
 */
#include "editors/text_items/SpriteDialogue2.h"

#include "core/FilePathRestorer.h"
#include "editors/text_items/ProjectTalkLabels.h"
#include "editors/text_items/TalkAsmStore.h"
#include "labels/EntriesLoader.h"
#include "res/resource.h"
#include "res/resource_editors.h"
#include "res/shared_resids.h"
#include "ui/SpriteDialogueSettingsDlg.h"
#include "ui/WaitingDlg.h"
#include "ui/inplace_popup.h"
#include "ui/ui_helpers.h"

#include "core/error_lines.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/prompts.h"
#include "platform/ui/static.h"
#include "platform/ui/wait_cursor.h"
#include "project/VarnholdProject.h"

#include <QDialog>
#include <QWidget>

#include <stdexcept>

namespace {

// SetupElementColumns inserts the columns in this order, and OnClickElements compares the clicked
// sub-item with the same numbers, so the two must stay in step.
constexpr int TypeColumn = 0;
constexpr int ValueColumn = 1;
constexpr int DescColumn = 2;

// The waiting window of the assembly roads; it goes with the call, also when the call fails.
template <class Fn>
void WithWaiting(const char* status, Fn&& fn)
{
    CWaitingDlg waiting;
    waiting.Init();
    waiting.SetStatus(status);
    fn();
}

} // namespace

CSpriteDialogue2::CSpriteDialogue2(CVarnholdProject* project, QWidget* parent, const Gui::ResourceInstance* resources)
    : CEditorWithBackground(IDD_SPRITE_DIALOGUE2, parent, resources), m_settings(IDPNG_GEARSM, "PNG")
{
    m_proj = project;
    if (project) {
        // The path is copied before the guard is built, so that OnInitDialog can tell from the two
        // paths being different that a working copy is in use.
        m_realDialoguePath = project->DialoguePath;
        m_guard = std::make_unique<Paths::FilePathRestorer>(project->DialoguePath);
    }
    On(IDC_SPRITE_DIALOGUE_SETTINGS, BN_CLICKED, [this] { OnSettings(); });
    On(IDC_SAVE, BN_CLICKED, [this] { OnSave(); });
    On(IDC_LIST, LBN_SELCHANGE, [this] { OnSelchangeSprite(); });
    On(IDC_LIST_TALKELEMENTS, NM_CLICK, [this] { OnClickElements(); });
    On(IDC_COMBO_TALKROUTINETYPE, CBN_SELCHANGE, [this] { OnSelchangeRoutine(); });
}

// The guard goes last: it restores the project's dialogue path and deletes the working copy.
CSpriteDialogue2::~CSpriteDialogue2()
{
    // The model was built on *m_labels and is handed the store, so it is released before both.
    // m_guard is not reset here: it falls with the other members once this body has ended.
    m_model.reset();
    m_store.reset();
    m_labels.reset();
}

// Takes ownership. LoadRom keeps a store that is already set and makes a SerializerTalkStore only
// when there is none; SaveRom later writes through the same object.
void CSpriteDialogue2::SetAsmStore(std::unique_ptr<ITalkAsmStore> store)
{
    m_store = std::move(store);
}

// The model's message sink: what a load wants to tell the user, such as a missing fanfare value,
// comes up as a box over this dialog.
void CSpriteDialogue2::ShowMessage(const std::string& text)
{
    Gui::Prompts::MessageBox(text, MB_OK, {}, Window());
}

// Checks what the editor depends on, attaches the controls, loads the data and fills the controls,
// in that order. An exception from a loading step ends the start through AbortInitDialog with the
// exception's text.
bool CSpriteDialogue2::OnInitDialog()
{
    CEditorWithBackground::OnInitDialog();
    if (InitAborted())
        return true;
    const auto type = m_proj->ProjectTypeId;
    if (type != ProjectType::Rom && type != ProjectType::Asm)
        return Ui::AbortInitDialog(*this, "This editor doesn't support '" + m_proj->ProjectTypeName + "'.");
    // The launcher sets m_loader after construction; it is dereferenced below for the label
    // source.
    if (!m_loader)
        return Ui::AbortInitDialog(*this, "No entry loader was specified for this editor");
    m_spriteList.Attach(*this, IDC_LIST);
    m_elementList.Attach(*this, IDC_LIST_TALKELEMENTS);
    m_routineCombo.Attach(*this, IDC_COMBO_TALKROUTINETYPE);
    m_settings.Attach(*this, IDC_SPRITE_DIALOGUE_SETTINGS);
    try {
        Gui::WaitCursor wait;
        // The editor never works on the real file: without a working copy it does not start.
        if (!m_guard || m_proj->DialoguePath == m_realDialoguePath)
            throw std::runtime_error("A working copy of the dialogue INI " + m_realDialoguePath + " couldn't be made.");
        m_labels = std::make_unique<ProjectTalkLabels>(*m_proj, *m_loader);
        m_model = std::make_unique<SpriteDialogueModel>(*m_proj, *m_labels,
                                                        [this](const std::string& text) { ShowMessage(text); });
        // The sprite texts, their flags and the routines are filled by this load, so the list and
        // the combo can be filled only after it.
        LoadRom();
        auto sprites = Get<Gui::ListBox>(IDC_LIST);
        sprites.ResetContent();
        const auto& texts = m_model->SpriteTexts();
        // OnSelchangeSprite passes the list's selection index to the model as the sprite number,
        // so the list must keep the order of SpriteTexts(). A flag of -1 marks a sprite that can't
        // be edited.
        for (std::size_t i = 0; i < texts.size(); ++i)
            sprites.SetItemData(sprites.AddString(texts[i]), m_model->SpriteFlags()[i]);
        auto combo = Get<Gui::ComboBox>(IDC_COMBO_TALKROUTINETYPE);
        combo.ResetContent();
        // The combo index is used as an index into Routines() in both directions, by
        // OnSelchangeRoutine and by ShowSprite, so the order must not change here either.
        for (const auto& routine : m_model->Routines())
            combo.SetItemData(combo.AddString(routine.name), routine.address);
        SetupDialogLayout();
        SetupElementColumns();
        // The direct call below selects sprite 0 in the model and fills the rows, so nothing
        // depends on SetCurSel sending a notification.
        sprites.SetCurSel(0);
        OnSelchangeSprite();
    } catch (const std::exception& e) {
        return Ui::AbortInitDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        return Ui::AbortInitDialog(*this, "An unexpected exception prevented game data from loading.");
    }
    return true;
}

// An assembly project is read through the store; for a ROM project the model reads the image by
// itself and gets a null store.
void CSpriteDialogue2::LoadRom()
{
    if (m_proj->ProjectTypeId == ProjectType::Asm) {
        if (!m_store)
            m_store = std::make_unique<SerializerTalkStore>(*m_proj);
        WithWaiting("Loading sprite dialogue data...", [this] { m_model->LoadRom(m_store.get()); });
    } else {
        m_model->LoadRom(nullptr);
    }
}

void CSpriteDialogue2::SetupDialogLayout()
{
    QDialog* window = Window();
    // A sizing border: the template's size is the least the window takes.
    window->setMinimumSize(window->size());
    // QWIDGETSIZE_MAX is Qt's value for no upper bound. It is set before the resize, which Qt
    // would otherwise hold to an earlier maximum.
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(960, 480);
    m_title.text = "Sprite Dialogue";
    m_title.startColour = 0;
    m_title.endColour = 0x4020FF;
    m_title.Init(window);
    // Both popups are created once and reused for each cell that is edited.
    m_combo.CreateOver(Item(IDC_LIST_TALKELEMENTS));
    m_edit.CreateOver(Item(IDC_LIST_TALKELEMENTS));
    auto combo = Get<Gui::ComboBox>(IDC_COMBO_TALKROUTINETYPE);
    // Puts the message's top-left corner on the combo's. The two share the place because
    // ShowSprite shows one and hides the other, and OnSize widens the message only while the
    // corners match.
    auto message = Get<Gui::Static>(IDC_STATIC1);
    QRect at = message.WindowRect();
    at.moveTopLeft(combo.WindowRect().topLeft());
    message.MoveWindow(at);
    // Run once by hand, because a resize event that came before the message was moved would not
    // have widened it.
    OnSize(window->width(), window->height());
}

void CSpriteDialogue2::SetupElementColumns()
{
    auto list = Get<Gui::ListView>(IDC_LIST_TALKELEMENTS);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    list.DeleteAllItems();
    // Columns already there would shift the indices, and the constants would then name the wrong
    // columns.
    while (list.GetColumnCount() > 0)
        list.DeleteColumn(0);
    list.InsertColumn(TypeColumn, "Type", 96);
    list.InsertColumn(ValueColumn, "Value", 256);
    list.InsertColumn(DescColumn, "Desc", 384);
}

// The new size is not used: the right edge comes from the Cancel button. QRect counts its right
// edge as inside, so a combo starting at 300 with Cancel ending at 940 becomes 641 wide. Returns
// early while either control is missing.
void CSpriteDialogue2::OnSize(int, int)
{
    if (!Item(IDC_COMBO_TALKROUTINETYPE) || !Item(IDCANCEL))
        return;
    auto combo = Get<Gui::ComboBox>(IDC_COMBO_TALKROUTINETYPE);
    QRect r = combo.WindowRect();
    r.setRight(Get<Gui::Button>(IDCANCEL).WindowRect().right());
    combo.MoveWindow(r);
    // The message lies where the combo does and takes its width, so a long reason is not cut.
    if (Item(IDC_STATIC1)) {
        auto message = Get<Gui::Static>(IDC_STATIC1);
        QRect m = message.WindowRect();
        if (m.topLeft() == r.topLeft()) {
            m.setRight(r.right());
            message.MoveWindow(m);
        }
    }
}

void CSpriteDialogue2::OnPaint(Gui::Canvas& canvas)
{
    m_title.Paint(canvas);
}

// SelectSprite stores the rows of the sprite being left before it reads the new one, so a failure
// in either step ends the dialog here. With no selection the index is -1, which the model treats
// as not editable, and the combo and the grid are hidden.
void CSpriteDialogue2::OnSelchangeSprite()
{
    try {
        CancelPopups();
        m_model->SelectSprite(Get<Gui::ListBox>(IDC_LIST).GetCurSel());
        ShowSprite();
    } catch (const std::exception& e) {
        Ui::AbortDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        Ui::AbortDialog(*this, "An unexpected exception prevented game data from loading.");
    }
}

// Changes only the model's choice and the rows; the sprite's pointer in the image follows when the
// model next stores its values.
void CSpriteDialogue2::OnSelchangeRoutine()
{
    // A routine whose rows cannot be read ends the editor as a sprite switch does.
    try {
        CancelPopups();
        m_model->SelectRoutine(Get<Gui::ComboBox>(IDC_COMBO_TALKROUTINETYPE).GetCurSel());
        FillRows();
    } catch (const std::exception& e) {
        Ui::AbortDialog(*this, std::string("Failed to load game data:\n") + e.what());
    } catch (...) {
        Ui::AbortDialog(*this, "An unexpected exception prevented game data from loading.");
    }
}

void CSpriteDialogue2::ShowSprite()
{
    const bool editable = m_model->IsEditable(m_model->CurrentSprite());
    auto combo = Get<Gui::ComboBox>(IDC_COMBO_TALKROUTINETYPE);
    auto list = Get<Gui::ListView>(IDC_LIST_TALKELEMENTS);
    auto message = Get<Gui::Static>(IDC_STATIC1);
    combo.ShowWindow(editable ? SW_SHOW : SW_HIDE);
    combo.Enable(editable);
    list.ShowWindow(editable ? SW_SHOW : SW_HIDE);
    list.Enable(editable);
    if (editable) {
        message.SetText("");
        message.ShowWindow(SW_HIDE);
        // -1 when no routine has the address in the sprite's pointer.
        combo.SetCurSel(m_model->SelectedRoutine());
        FillRows();
    } else {
        message.SetText(m_model->Message());
        message.ShowWindow(SW_SHOW);
        list.DeleteAllItems();
    }
}

// Grid row i is model row i; clicks and commits rely on this when they pass a row number to the
// model.
void CSpriteDialogue2::FillRows()
{
    auto list = Get<Gui::ListView>(IDC_LIST_TALKELEMENTS);
    list.DeleteAllItems();
    const auto& rows = m_model->Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        list.InsertItem(static_cast<int>(i), rows[i].type);
        FillRow(static_cast<int>(i));
    }
}

// Redraws one line from the model, so a commit shows what the model made of the input, not the
// text as typed.
void CSpriteDialogue2::FillRow(int row)
{
    auto list = Get<Gui::ListView>(IDC_LIST_TALKELEMENTS);
    const auto& r = m_model->Rows().at(static_cast<std::size_t>(row));
    list.SetItemText(row, TypeColumn, r.type);
    list.SetItemText(row, ValueColumn, r.text);
    list.SetItemText(row, DescColumn, r.desc);
    list.SetItemData(row, r.value);
}

void CSpriteDialogue2::OnClickElements()
{
    const auto& notice = CurrentNotify();
    const int row = notice.item;
    // A click on the empty part of the list reports item -1.
    if (row < 0 || row >= Get<Gui::ListView>(IDC_LIST_TALKELEMENTS).GetItemCount())
        return;
    if (notice.subItem == ValueColumn)
        EditElementValue(row);
    else if (notice.subItem == DescColumn)
        EditElementComment(row);
}

void CSpriteDialogue2::EditElementValue(int row)
{
    // -1 marks a row that failed to load; its text is an error note, not a value to edit.
    if (m_model->Rows().at(static_cast<std::size_t>(row)).value == -1)
        return;
    const auto kind = m_model->ValueEdit(row);
    if (kind == ElementEdit::None)
        return;
    auto list = Get<Gui::ListView>(IDC_LIST_TALKELEMENTS);
    const int value = m_model->Rows()[static_cast<std::size_t>(row)].value;
    if (kind == ElementEdit::Choices) {
        auto choices = m_model->Choices(row);
        Ui::BeginInplaceCombo(list, row, ValueColumn, m_combo, [this, row](int index, Gui::ItemData data) {
            if (index < 0)
                return false;
            m_model->CommitChoice(row, m_combo.Combo().GetLBText(index), static_cast<int>(data));
            FillRow(row);
            return true;
        });
        auto combo = m_combo.Combo();
        Ui::LoadCombo(combo, choices);
        // Preselects the first choice that has the row's value: with choices 3, 5, 5 and a value
        // of 5 that is index 1. Without a match the first choice is preselected, and an empty list
        // stays at -1. The row itself changes only on commit.
        int selected = -1;
        for (std::size_t i = 0; i < choices.size() && selected < 0; ++i)
            if (choices[i].value == value)
                selected = static_cast<int>(i);
        if (selected < 0 && !choices.empty())
            selected = 0;
        combo.SetCurSel(selected);
        return;
    }
    // The edit box also serves the descriptions, so the callback must be set before each
    // BeginEdit, or the text would go to the cell edited last. FillRow runs after a refused number
    // too, which puts the old text back in the cell.
    m_edit.m_commit = [this, row](const std::string& text) {
        const bool read = m_model->CommitNumber(row, text);
        FillRow(row);
        return read;
    };
    const QRect cell = list.GetSubItemRect(row, ValueColumn);
    m_edit.BeginEdit(InplacePopup::CellOnScreen(list.Widget(), cell),
                     m_model->Rows()[static_cast<std::size_t>(row)].text);
}

void CSpriteDialogue2::EditElementComment(int row)
{
    // The description of a failed row holds the exception's text, and StoreValues skips such rows,
    // so an edit would be lost.
    if (m_model->Rows().at(static_cast<std::size_t>(row)).value == -1)
        return;
    auto list = Get<Gui::ListView>(IDC_LIST_TALKELEMENTS);
    // The exception is caught in the callback because it runs from an event, and Qt does not
    // support exceptions that leave an event handler. A failed edit is logged and answered with
    // false.
    m_edit.m_commit = [this, row](const std::string& text) {
        try {
            m_model->CommitDescription(row, text);
            FillRow(row);
            return true;
        } catch (const std::exception& e) {
            TV_ERROR("CSpriteDialogue2::EditElementComment", std::string("EditElementComment caught an exception: ") +
                                                                 e.what() + ".\n\tthe edit will be ignored.");
        } catch (...) {
            TV_ERROR("CSpriteDialogue2::EditElementComment",
                     "EditElementComment caught an unknown exception:\n\tthe edit will be ignored.");
        }
        return false;
    };
    const QRect cell = list.GetSubItemRect(row, DescColumn);
    m_edit.BeginEdit(InplacePopup::CellOnScreen(list.Widget(), cell),
                     m_model->Rows()[static_cast<std::size_t>(row)].desc);
}

void CSpriteDialogue2::CancelPopups()
{
    // A popup left open would commit into rows that are about to be rebuilt.
    if (m_combo.Window() && m_combo.Window()->isVisible())
        m_combo.OnCancel();
    if (m_edit.Window() && m_edit.Window()->isVisible())
        m_edit.OnCancel();
}

// Reselecting the sprite on show stores its rows and loads them again. The sprite flags stay as
// they are, since the model computes them only in LoadRom.
void CSpriteDialogue2::OnSettings()
{
    CSpriteDialogueSettingsDlg settings(Window());
    settings.m_proj = m_proj;
    if (settings.DoModal() == IDOK)
        OnSelchangeSprite();
}

// Edits of the sprite on show lie only in the model's rows until this call or a sprite change, so
// it has to run before SaveRom. There is no model when the start was aborted early.
void CSpriteDialogue2::StoreValues()
{
    if (m_model)
        m_model->StoreValues();
}

// The inner function is called by the model as its last step, after the image or the sources are
// written. It returns false without a guard, which the model turns into an exception.
void CSpriteDialogue2::SaveRom()
{
    auto save = [this] { m_model->SaveRom(m_store.get(), [this] { return m_guard && m_guard->Save(); }); };
    if (m_proj->ProjectTypeId == ProjectType::Asm)
        WithWaiting("Saving sprite dialogue data...", save);
    else
        save();
}

int LaunchSpriteDialogueEditor(CVarnholdProject& project, CEntriesLoader* loader, QWidget* parent)
{
    CSpriteDialogue2 editor(&project, parent);
    // Must be set before DoModal, as OnInitDialog refuses to start without a loader.
    editor.m_loader = loader;
    const int result = editor.DoModal();
    if (result == IDOK)
        project.SaveSettings();
    return result;
}
