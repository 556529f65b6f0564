#pragma once
// What the sprite dialogue editor needs of an assembly project's files: the two binary includes
// and the talk jump table with its handlers in bank_0E.asm. The real store goes through
// GameSerializer and the assembly source library; tests may feed names and handlers directly.
#include "core/talkelement.h"

#include <map>
#include <string>
#include <vector>

class CVarnholdProject;

class ITalkAsmStore {
public:
    using TalkHandlers = std::map<std::string, std::vector<talkelement>>;

    virtual ~ITalkAsmStore() = default;
    virtual void LoadAsmBin(const std::string& file, int offset) = 0;
    virtual void SaveAsmBin(const std::string& file, int offset) = 0;
    virtual void LoadDialogue(const std::string& path, const std::string& label, std::vector<std::string>& names,
                              TalkHandlers& handlers) = 0;
    virtual void SaveDialogue(const std::string& path, const std::string& label, const std::vector<std::string>& names,
                              const TalkHandlers& handlers) = 0;
};

class SerializerTalkStore : public ITalkAsmStore {
public:
    explicit SerializerTalkStore(CVarnholdProject& project) : project_(project) {}

    void LoadAsmBin(const std::string& file, int offset) override;
    void SaveAsmBin(const std::string& file, int offset) override;
    void LoadDialogue(const std::string& path, const std::string& label, std::vector<std::string>& names,
                      TalkHandlers& handlers) override;
    void SaveDialogue(const std::string& path, const std::string& label, const std::vector<std::string>& names,
                      const TalkHandlers& handlers) override;

private:
    CVarnholdProject& project_;
};
