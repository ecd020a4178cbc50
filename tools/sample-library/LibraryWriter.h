// Writes a composed sample library into OUTDIR/HoreDB and OUTDIR/KanpouDB: every database file,
// the per-law files and the image folders.
#pragma once

#include "SampleLibrary.h"

#include <string>
#include <unordered_map>

namespace jurnith {

class LibraryWriter
{
public:
    explicit LibraryWriter(const SampleLibrary &library);

    // Removes an earlier HoreDB and KanpouDB of outDir, then writes both. threads: per-law files
    // written at once (0 = one per core).
    bool write(const std::string &outDir, std::string &error, unsigned threads = 0);

private:
    bool writeBase(const std::string &path, std::string &error);
    bool writeLaws(const std::string &folder, unsigned threads, std::string &error);
    bool writeLaw(const std::string &folder, std::size_t index, std::string &error);
    bool writeSearch(const std::string &path, std::string &error);
    bool writeHorejo(const std::string &path, std::string &error);
    bool writeSummaries(const std::string &path, std::string &error);
    bool writeGazette(const std::string &path, std::string &error);
    bool writeImages(const std::string &lawFolder, const std::string &gazetteFolder,
                     std::string &error);

    const SampleLibrary &library_;
    std::unordered_map<std::string, std::size_t> keyIndex_;
};

} // namespace jurnith
