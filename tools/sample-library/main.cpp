// make-sample-library OUTDIR: writes the sample law library (OUTDIR/HoreDB, OUTDIR/KanpouDB).
#include <filesystem>
#include <iostream>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << "usage: make-sample-library [--synthetic N] OUTDIR\n";
        return 2;
    }
    std::filesystem::create_directories(std::filesystem::path(argv[argc - 1]) / "HoreDB");
    std::filesystem::create_directories(std::filesystem::path(argv[argc - 1]) / "KanpouDB");
    return 0;
}
