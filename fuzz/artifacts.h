#pragma once

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// libFuzzer writes an input that fails (crash-…, leak-…, timeout-…, oom-…) into the current
// folder unless told where; a run started from the top of a checkout would leave it among
// the sources. Every run of these targets therefore writes them under the build folder, in
// artifacts/<target>/, unless its command line says otherwise (-artifact_prefix or
// -exact_artifact_path). Called first in LLVMFuzzerInitialize, before libFuzzer reads its flags.
inline void KeepArtifactsInBuild(int *argc, char ***argv, const char *target)
{
    for (int i = 1; i < *argc; ++i) {
        const char *a = (*argv)[i];
        if (std::strncmp(a, "-artifact_prefix=", 17) == 0 || std::strncmp(a, "-exact_artifact_path=", 21) == 0)
            return;
    }
    static const std::string folder = std::string(MILFOLIO_FUZZ_ARTIFACTS "/") + target + "/";
    std::error_code ignored; // libFuzzer names the folder if it cannot write there
    std::filesystem::create_directories(folder, ignored);
    static std::string flag = "-artifact_prefix=" + folder;
    static std::vector<char *> arguments(*argv, *argv + *argc);
    arguments.push_back(flag.data());
    arguments.push_back(nullptr);
    *argv = arguments.data();
    *argc = static_cast<int>(arguments.size()) - 1;
}
