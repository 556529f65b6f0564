/*
 * Finds an embedded picture by name or number and decodes it, giving null alike for a missing
 * entry and for bytes that are no image; beside that, one global token records whether the image
 * support counts as started.
 */
#include "ui/imaging_helpers.h"

namespace Imaging {

namespace {
unsigned long g_token = 0;
}

bool InitGdiplus()
{
    g_token = 1;
    return true;
}

void ShutdownGdiplus()
{
    g_token = 0;
}

unsigned long GdiplusToken()
{
    return g_token;
}

namespace {

std::unique_ptr<QImage> Decode(const Gui::ResourceEntry* entry)
{
    // An entry without bytes ends here with the failed lookups, before the decoder is handed a
    // pointer.
    if (!entry || entry->bytes.empty())
        return nullptr;
    auto image = std::make_unique<QImage>();
    if (!image->loadFromData(entry->bytes.data(), static_cast<int>(entry->bytes.size())))
        return nullptr;
    return image;
}

} // namespace

std::unique_ptr<QImage> LoadResourceImage(const Gui::ResourceInstance& resources, std::string_view name,
                                          std::string_view type)
{
    return Decode(resources.Find(name, type));
}

std::unique_ptr<QImage> LoadResourceImage(const Gui::ResourceInstance& resources, unsigned id, std::string_view type)
{
    return Decode(resources.Find(id, type));
}

} // namespace Imaging
