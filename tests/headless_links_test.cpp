// The headless executable maps no desktop library: its ELF's needed entries (read from the file's
// dynamic section, as the loader does) name none of SDL2, SDL_mixer, SDL_ttf or GL.

#include <algorithm>
#include <cstring>
#include <elf.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Loads a whole ELF executable into memory and checks which libraries its dynamic section asks
// for. The section headers are walked one by one, and a dynamic section's entries get their names
// from the string table it links to. Structures are copied out through this bounds-checked read,
// which returns false and leaves the target untouched when the bytes run past the end.
template <class T> bool ReadAt(const std::vector<char>& file, size_t offset, T& out) {
    // The first test keeps the unsigned subtraction from wrapping: offset 70 in a 64-byte file is
    // refused before 64 - 70 is computed.
    if (offset > file.size() || file.size() - offset < sizeof(T))
        return false;
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

// The DT_NEEDED names of a 64-bit ELF file; fails the test on a file it cannot read.
std::vector<std::string> NeededLibraries(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Elf64_Ehdr header{};
    if (!ReadAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64) {
        ADD_FAILURE() << path << " is no 64-bit ELF file";
        return {};
    }
    auto section = [&](size_t index, Elf64_Shdr& out) {
        return ReadAt(file, header.e_shoff + index * header.e_shentsize, out);
    };
    std::vector<std::string> needed;
    for (size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr dynamic{};
        Elf64_Shdr strings{};
        // For a dynamic section, sh_link is the index of the string table its name offsets refer
        // to.
        if (!section(i, dynamic) || dynamic.sh_type != SHT_DYNAMIC || !section(dynamic.sh_link, strings))
            continue;
        for (size_t at = dynamic.sh_offset; at + sizeof(Elf64_Dyn) <= dynamic.sh_offset + dynamic.sh_size;
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry{};
            if (!ReadAt(file, at, entry) || entry.d_tag == DT_NULL)
                break;
            const size_t name = strings.sh_offset + entry.d_un.d_val;
            if (entry.d_tag == DT_NEEDED && name < file.size())
                needed.emplace_back(file.data() + name, strnlen(file.data() + name, file.size() - name));
        }
    }
    return needed;
}

TEST(HeadlessExecutable, LinksNoDesktopLibrary) {
    const std::vector<std::string> needed = NeededLibraries(DUNKAVOR_BINARY);
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(needed.empty()) << "a dynamically linked executable needs at least the C library";
    EXPECT_NE(std::find_if(needed.begin(), needed.end(),
                           [](const std::string& n) { return n.rfind("libc.so", 0) == 0; }),
              needed.end());
    // rfind from position 0 matches only a prefix, so "libSDL2" also catches libSDL2_mixer and
    // libSDL2_ttf.
    for (const char* desktop : {"libSDL2", "libGL", "libOpenGL", "libEGL"})
        for (const std::string& library : needed)
            EXPECT_NE(library.rfind(desktop, 0), 0u) << DUNKAVOR_BINARY << " needs " << library;
}

} // namespace
