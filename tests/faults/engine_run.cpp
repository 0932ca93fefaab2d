// One conversion straight through the engine, for the fault-injection test:
// engine_run INPUT OUTPUT. Exit 0 when the output was put in place, 1 with
// the reason on standard error when not.

#include <iostream>
#include <string>

#include "files/conversion.h"
#include "files/design_files.h"
#include "support/plane_settings.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: engine_run INPUT OUTPUT\n";
        return 2;
    }
    DesignFileResult input = openInputDesign(argv[1]);
    if (!input) {
        std::cerr << input.message << '\n';
        return 1;
    }
    DesignFileResult output = openOutputDesign(argv[2]);
    if (!output) {
        std::cerr << output.message << '\n';
        return 1;
    }
    const ConversionResult result = convertDesign(*input.file, output.file, everythingOn(1, 6));
    if (result.outcome == ConversionResult::Outcome::inputChanged) {
        std::cerr << "changed\n";
        return 1;
    }
    if (!result.ok()) {
        std::cerr << result.failure << '\n';
        return 1;
    }
    return 0;
}
