#pragma once

#include "platform/ui/resource_table.h"

#include <QImage>

#include <memory>
#include <string_view>

namespace Imaging {

// Starts the image support for the program's life. Qt needs nothing started, so this only
// marks the program as started (the token that ExitInstance hands back to Shutdown).
bool InitGdiplus();
void ShutdownGdiplus();
// The start-up token: zero until InitGdiplus succeeded and again after ShutdownGdiplus.
unsigned long GdiplusToken();

// The embedded image of that name and type ("PNG") decoded into an image of its own, which does
// not depend on the resource bytes; null when there is none or it does not decode.
std::unique_ptr<QImage> LoadResourceImage(const Gui::ResourceInstance& resources, std::string_view name,
                                          std::string_view type);
// The same for a numbered resource (the buttons' images: IDPNG_INFOSM and the like).
std::unique_ptr<QImage> LoadResourceImage(const Gui::ResourceInstance& resources, unsigned id, std::string_view type);

} // namespace Imaging
