/*
 * Forwards each store call to a GameSerializer built on the spot for the held project, so the
 * store keeps no state between calls besides the project reference, and the project must outlive
 * it.
 */
#include "editors/text_items/TalkAsmStore.h"

#include "project/GameSerializer.h"

void SerializerTalkStore::LoadAsmBin(const std::string& file, int offset)
{
    GameSerializer(project_).LoadAsmBin(file, offset);
}

void SerializerTalkStore::SaveAsmBin(const std::string& file, int offset)
{
    GameSerializer(project_).SaveAsmBin(file, offset);
}

// The caller's own names and handlers containers are passed through by reference, so results land
// there directly.
void SerializerTalkStore::LoadDialogue(const std::string& path, const std::string& label,
                                       std::vector<std::string>& names, TalkHandlers& handlers)
{
    GameSerializer(project_).LoadDialogue(path, label, names, handlers);
}

void SerializerTalkStore::SaveDialogue(const std::string& path, const std::string& label,
                                       const std::vector<std::string>& names, const TalkHandlers& handlers)
{
    GameSerializer(project_).SaveDialogue(path, label, names, handlers);
}
