#pragma once
// The values the classes editor reads from the project's values file, in the order it reads them,
// and the start-up check that every table they describe lies inside the ROM image.
#include <cstdint>
#include <string>
#include <vector>

namespace Characters {

struct ClassValues {
    int CLASS_COUNT = -1, CLASS_OFFSET = -1, CLASS_BYTES = -1;
    int HITPCTINCREASE_OFFSET = -1, MAGDEFINCREASE_OFFSET = -1, STARTINGMP_OFFSET = -1, MPCAP_OFFSET = -1;
    int MAGICMIN_OFFSET = -1, MAGICMAX_OFFSET = -1, HPMAX_OFFSET = -1, HPRANGEMIN_OFFSET = -1, HPRANGEMAX_OFFSET = -1;
    int LEVELUP_OFFSET = -1, EXP_OFFSET = -1, MAPMANGRAPHIC_OFFSET = -1;
    int HOLDMPCODE_OFFSET = -1, HOLDMPCLASS1_OFFSET = -1, HOLDMPCLASS2_OFFSET = -1, HOLDMPCLASSID2_OFFSET = -1;
    int CAPMPCODE_OFFSET = -1, CAPMPCLASS1_OFFSET = -1, CAPMPCLASSID1_OFFSET = -1, CAPMPCLASS2_OFFSET = -1,
        CAPMPCLASSID2_OFFSET = -1, CAPMPLIMIT_OFFSET = -1;
    int BANK0A_OFFSET = -1, BANK00_OFFSET = -1, BANK02_OFFSET = -1;
    int BBMACLASS1STATS_OFFSET = -1, BBMACLASS1UNADJ_OFFSET = -1, BBMACLASS1READJ_OFFSET = -1,
        BBMACLASS1HITS_OFFSET = -1;
    int BBMACLASS2STATS_OFFSET = -1, BBMACLASS2UNADJ_OFFSET = -1, BBMACLASS2READJ_OFFSET = -1,
        BBMACLASS2HITS_OFFSET = -1;
    int CHARBATTLEPALETTE_ASSIGNMENT1 = -1, CHARBATTLEPALETTE_ASSIGNMENT2 = -1, CHARBATTLEPIC_OFFSET = -1,
        CHARBATTLEPALETTE_OFFSET = -1;
    int BINBANK09DATA_OFFSET = -1, BINBANK09GFXDATA_OFFSET = -1, OVERWORLDPALETTE_OFFSET = -1,
        MAPMANPALETTE_OFFSET = -1;
    int BATTLESPRITETILE_COUNT = -1, BATTLESPRITETILE_BYTES = -1, MAPMANSPRITETILE_COUNT = -1,
        MAPMANSPRITETILE_BYTES = -1;
};

// Every value is required: a missing or mistyped one throws (the values file's own message).
ClassValues ReadClassValues(const std::string& valuesPath);

// Throws std::runtime_error naming the value whose table leaves an image of `size` bytes (or a count
// or record size that cannot hold the editor's fields); the map-man and battle graphics are checked
// at the sub-editors' block sizes.
void CheckClassTables(const ClassValues& v, std::int64_t size);

// The byte of the image at an offset; std::out_of_range naming the offset outside it.
std::uint8_t& ImageByte(std::vector<unsigned char>& image, std::int64_t offset);
std::uint8_t ImageByte(const std::vector<unsigned char>& image, std::int64_t offset);

} // namespace Characters
