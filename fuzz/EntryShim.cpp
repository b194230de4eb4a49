// A main for the fuzz harnesses built without libFuzzer: runs the harness
// once over each file named on the command line, or over every file of each
// folder named, so that ctest can replay seeds and regressions with any
// compiler. A path that does not exist or cannot be read, or a run that finds
// no input at all, fails: a replay of nothing must not pass.

#include "FuzzHarness.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

bool RunFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    return true;
}

// Every regular file under `folder`; false when the folder cannot be walked.
bool CollectFolder(const std::filesystem::path &folder, std::vector<std::filesystem::path> &files)
{
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error))
            files.push_back(it->path());
    if (error) {
        std::fprintf(stderr, "cannot list %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE|FOLDER...\n", argv[0]);
        return 2;
    }
    bool ok = true;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        std::error_code error;
        const auto status = std::filesystem::status(path, error);
        if (error || !std::filesystem::exists(status)) {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            ok = false;
        } else if (std::filesystem::is_directory(status)) {
            ok = CollectFolder(path, files) && ok;
        } else {
            files.push_back(path);
        }
    }
    int replayed = 0;
    for (const auto &file : files)
        if (RunFile(file))
            ++replayed;
        else
            ok = false;
    std::printf("%d inputs replayed\n", replayed);
    if (replayed == 0) {
        std::fprintf(stderr, "no input replayed\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
