#include "batch/program.hpp"

int main(int argc, char** argv) {
    return wexo::RunBatchProgram(argc, argv);
}
