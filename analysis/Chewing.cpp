/*
 * Types 注音 keystrokes into a libchewing context and reads back what the engine makes of them. The
 * constructor opens the library, looks up its functions and builds a table from each reading's
 * text to its keys. One query types every syllable and tone to gather the characters offered; the
 * other looks keys up in that table to test one word. Both share a single context whose buffer
 * outlives a call, so each starts with a reset. The identity text needs no context and can be had
 * without an instance.
 */
#include "Chewing.h"

#include <chewing.h>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "Cp950.h"
#include "SharedLibrary.h"

namespace analysis {
namespace {

// The standard (大千) keyboard's keys for the initials, medials, finals and tones.
constexpr std::string_view kInitialKeys = "1qaz2wsxedcrfv5tgbyhn";
// Each symbol takes three bytes in UTF-8 and stands at the same index as its key above, so the two
// strings must change together.
constexpr std::string_view kInitials = "ㄅㄆㄇㄈㄉㄊㄋㄌㄍㄎㄏㄐㄑㄒㄓㄔㄕㄖㄗㄘㄙ";
constexpr std::string_view kMedialKeys = "ujm";
constexpr std::string_view kMedials = "ㄧㄨㄩ";
constexpr std::string_view kFinalKeys = "8ik,9ol.0p;/-";
constexpr std::string_view kFinals = "ㄚㄛㄜㄝㄞㄟㄠㄡㄢㄣㄤㄥㄦ";
// Indexed by tone - 1: tone 1 is the space, tone 4 the key '4', tone 5 the key '7'.
constexpr std::string_view kToneKeys = " 6347";  // tones 1 to 5

// Index -1 means the part is absent and gives an empty string; index 2 of the initials takes bytes
// 6 to 8, ㄇ.
std::string Symbol(std::string_view symbols, int index) {
    return index < 0 ? std::string() : std::string(symbols.substr(static_cast<std::size_t>(index) * 3, 3));
}

// A file's identity: its path, size and time of change.
std::string FileIdentity(const std::filesystem::path &path) {
    struct stat status {};
    // A file that cannot be examined still gets a line, so the identity changes once it can be.
    if (stat(path.c_str(), &status) != 0) return path.string() + " -\n";
    return path.string() + ' ' + std::to_string(status.st_size) + ' ' + std::to_string(status.st_mtim.tv_sec) + '.' +
           std::to_string(status.st_mtim.tv_nsec) + '\n';
}

}  // namespace

struct Chewing::Api {
    // Declared first, because the pointers below are initialised from it in member order, and
    // destroyed last.
    SharedLibrary library{NORVESSA_CHEWING_SONAME};
    ChewingContext *context = nullptr;
    decltype(&chewing_delete) destroy = library.Symbol<decltype(&chewing_delete)>("chewing_delete");
    decltype(&chewing_Reset) reset = library.Symbol<decltype(&chewing_Reset)>("chewing_Reset");
    decltype(&chewing_handle_Default) key = library.Symbol<decltype(&chewing_handle_Default)>("chewing_handle_Default");
    decltype(&chewing_handle_Space) space = library.Symbol<decltype(&chewing_handle_Space)>("chewing_handle_Space");
    decltype(&chewing_handle_Home) home = library.Symbol<decltype(&chewing_handle_Home)>("chewing_handle_Home");
    decltype(&chewing_handle_Down) down = library.Symbol<decltype(&chewing_handle_Down)>("chewing_handle_Down");
    decltype(&chewing_buffer_Len) length = library.Symbol<decltype(&chewing_buffer_Len)>("chewing_buffer_Len");
    decltype(&chewing_buffer_String_static) buffer =
        library.Symbol<decltype(&chewing_buffer_String_static)>("chewing_buffer_String_static");
    decltype(&chewing_cand_Enumerate) enumerate = library.Symbol<decltype(&chewing_cand_Enumerate)>("chewing_cand_Enumerate");
    decltype(&chewing_cand_hasNext) hasNext = library.Symbol<decltype(&chewing_cand_hasNext)>("chewing_cand_hasNext");
    decltype(&chewing_cand_String_static) candidate =
        library.Symbol<decltype(&chewing_cand_String_static)>("chewing_cand_String_static");
    std::unordered_map<std::string, std::string> keys;  // a reading's keys, by its text

    // Adds to whatever the buffer holds; callers reset first. The space goes through its own
    // function, not the one for ordinary keys.
    void Type(const std::string &typed) const {
        for (const char c : typed) {
            if (c == ' ')
                space(context);
            else
                key(context, c);
        }
    }

    // The ideographs offered for one syllable and tone; none where the keyboard refuses them.
    std::vector<char32_t> Offer(const std::string &typed) const {
        reset(context);
        Type(typed);
        std::vector<char32_t> offered;
        // Anything but exactly one character in the buffer means the keys did not make a syllable,
        // so there is no list to open.
        if (length(context) != 1) return offered;
        down(context);
        enumerate(context);
        while (hasNext(context)) {
            const std::u32string text = Utf32FromUtf8(candidate(context));
            // Longer candidates and symbols that are not ideographs are dropped, so ranks count
            // ideographs alone.
            if (text.size() == 1 && u_hasBinaryProperty(static_cast<UChar32>(text[0]), UCHAR_IDEOGRAPHIC))
                offered.push_back(text[0]);
        }
        return offered;
    }

    // Every syllable the keyboard spells, with its keys: initial, medial, final, each or none.
    template <typename Use>
    static void ForEachSyllable(Use use) {
        // -1 stands for no part, and the casts keep the comparison signed: against an unsigned
        // size, -1 would be huge and the loop would never run. With 21 initials, 3 medials and 13
        // finals this gives 22 × 4 × 14 - 1 = 1,231 combinations, whether or not the keyboard
        // accepts them.
        for (int initial = -1; initial < static_cast<int>(kInitialKeys.size()); ++initial) {
            for (int medial = -1; medial < static_cast<int>(kMedialKeys.size()); ++medial) {
                for (int final = -1; final < static_cast<int>(kFinalKeys.size()); ++final) {
                    if (initial < 0 && medial < 0 && final < 0) continue;
                    std::string typed;
                    if (initial >= 0) typed += kInitialKeys[static_cast<std::size_t>(initial)];
                    if (medial >= 0) typed += kMedialKeys[static_cast<std::size_t>(medial)];
                    if (final >= 0) typed += kFinalKeys[static_cast<std::size_t>(final)];
                    use(typed, Symbol(kInitials, initial) + Symbol(kMedials, medial) + Symbol(kFinals, final));
                }
            }
        }
    }
};

Chewing::Chewing() : api_(std::make_unique<Api>()) {
    const auto create = api_->library.Symbol<decltype(&chewing_new2)>("chewing_new2");
    const auto symbolLength = api_->library.Symbol<decltype(&chewing_set_maxChiSymbolLen)>("chewing_set_maxChiSymbolLen");
    // User phrases are never learnt here: kept in memory, never in the user's files.
    api_->context = create(nullptr, ":memory:", nullptr, nullptr);
    if (!api_->context) throw std::runtime_error("libchewing cannot start");
    symbolLength(api_->context, 16);
    Api::ForEachSyllable([&](const std::string &typed, const std::string &syllable) {
        for (int tone = 1; tone <= 5; ++tone)
            api_->keys[Reading{syllable, tone}.Text()] = typed + kToneKeys[static_cast<std::size_t>(tone - 1)];
    });
}

// The context is deleted here, while the library is still open; api_ closes it only after this
// body.
Chewing::~Chewing() {
    if (api_->context) api_->destroy(api_->context);
}

std::unordered_map<char32_t, std::vector<OfferedReading>> Chewing::Characters() {
    std::unordered_map<char32_t, std::vector<OfferedReading>> characters;
    Api::ForEachSyllable([&](const std::string &typed, const std::string &syllable) {
        for (int tone = 1; tone <= 5; ++tone) {
            // Ranks restart for each syllable and tone.
            int rank = 0;
            for (const char32_t character : api_->Offer(typed + kToneKeys[static_cast<std::size_t>(tone - 1)]))
                characters[character].push_back({{syllable, tone}, rank++});
        }
    });
    return characters;
}

bool Chewing::ReadsAs(std::u32string_view word, const std::vector<Reading> &readings) {
    api_->reset(api_->context);
    for (const Reading &reading : readings) {
        const auto keys = api_->keys.find(reading.Text());
        // Keys already typed stay in the buffer; the next query's reset clears them.
        if (keys == api_->keys.end()) return false;
        api_->Type(keys->second);
    }
    if (api_->length(api_->context) != static_cast<int>(word.size())) return false;
    if (Utf32FromUtf8(api_->buffer(api_->context)) == word) return true;
    // Back to the first syllable, so that the list opened covers the word from its start.
    api_->home(api_->context);
    api_->down(api_->context);
    api_->enumerate(api_->context);
    while (api_->hasNext(api_->context)) {
        if (Utf32FromUtf8(api_->candidate(api_->context)) == word) return true;
    }
    return false;
}

std::string Chewing::Identity() {
    // The library as the loader would find it, and every file of its data.
    std::string identity = NORVESSA_CHEWING_SONAME "\n";
    // A copy already loaded is preferred; either way the handle is released below.
    if (void *library = dlopen(NORVESSA_CHEWING_SONAME, RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
        library || (library = dlopen(NORVESSA_CHEWING_SONAME, RTLD_LAZY | RTLD_LOCAL))) {
        link_map *map = nullptr;
        if (dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map) identity += FileIdentity(map->l_name);
        dlclose(library);
    } else {
        return {};
    }
    // With an error code, a folder that cannot be opened yields no entries instead of throwing.
    std::error_code error;
    for (const char *folder : {NORVESSA_CHEWING_DATA_DIR}) {
        std::vector<std::filesystem::path> files;
        for (const auto &entry : std::filesystem::directory_iterator(folder, error)) files.push_back(entry.path());
        // Directory order is unspecified; sorting makes unchanged files give the same text.
        std::sort(files.begin(), files.end());
        for (const auto &file : files) identity += FileIdentity(file);
    }
    return identity;
}

}  // namespace analysis
