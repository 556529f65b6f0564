#pragma once
// What the shop, starting items and party setup tests share: the generator's expectations for them
// (expect_items.py over the manifest), a fresh copy of a demo project opened as the program opens
// it, the rebuild of an assembly project with the real ca65/ld65, and the user's own input: a
// click on a list row, a pick in a combo box's drop-down list, typing into a field.
#include "project/VarnholdProject.h"
#include "tests/support/ScratchFolder.h"
#include "ui/AppSettings.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Gui {
class Dialog;
}

namespace ItemFixture {

using Bytes = std::vector<std::uint8_t>;

struct Shop {
    int index = 0, kind = 0, shop = 0;
    long long entry = 0, pointer = 0, target = 0;
    bool price = false;
    int value = 0; // the price
    Bytes items;   // every item byte of the list
};

struct Action {
    std::string what; // bridge vehicle keyitem consumable count fixed class
    int n = -1;       // the control's number, or the entry picked
    std::string text; // a typed text
    int pick = -1;    // the class list's entry
};

struct Place {
    long long offset = 0;
    std::string place;
    int before = 0, after = 0;
};

struct EditCase {
    std::string editor, name, refused;
    std::vector<Action> actions;
    std::map<long long, int> setup;
    std::vector<Place> bytes;
};

struct Expected {
    std::vector<Shop> shops;
    int kab = 0;
    std::vector<EditCase> cases;
};

const Expected& Expect();

// Runs "fixturegen decode-shops" over a ROM file: the same shops as the manifest's form, and the KAB.
struct Decoded {
    std::vector<Shop> shops;
    int kab = 0;
    long long gold = 0;
};
Decoded DecodeShops(const std::string& romPath);

// A fresh demo project (ROM or assembly), loaded as the program loads it.
class DemoProject {
public:
    explicit DemoProject(bool assembly, const std::function<void(const std::string& folder)>& prepare = {});
    ~DemoProject();
    CVarnholdProject project;
    std::string folder;
    Bytes WorkRom() const;
    // Builds the assembly project's sources with ca65/ld65; the built ROM, empty on failure.
    Bytes Rebuild() const;

private:
    TestSupport::ScratchFolder scratch_{"itemeditors"};
    AppSettings settings_{"unused.appsettings"};
};

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);

// The user's input, through real mouse and key events.
void ClickRow(Gui::Dialog& dialog, int listId, int row);
void PickItem(Gui::Dialog& dialog, int comboId, int index);
void TypeInto(Gui::Dialog& dialog, int editId, const std::string& text);

} // namespace ItemFixture
