#include "cli/cli_options.h"

std::string helpText() {
    return R"(Usage: cuprena-cli [OPTIONS] INPUT...

Reads the Autotrax/Easytrax design INPUT ("PCB FILE 4" or "PCB FILE 5") and
writes a copy of it with clearance artwork on the ground plane (layer 9) and
the power plane (layer 10). The output goes beside the input, the first
character of its file name replaced by "_" (boards/amp.pcb -> boards/_mp.pcb).
The input is held open without sharing while it is read and never changed.
Several INPUTs are converted each beside itself, with the same settings; one
that fails does not stop the others. INPUT "-" is standard input, and its
output goes to standard output unless -o names a file.

Options:
  -o, --output FILE            write the output to FILE instead, "-" for
                               standard output; one INPUT only
                               (default: the "_" name beside INPUT)
  --ground LAYER|off           build the ground plane from LAYER, 1 to 6
                               (1 top, 2-5 internal 1-4, 6 bottom); default 1
  --power LAYER|off            build the power plane from LAYER, 1 to 6;
                               default off
  --ground-enlargement MILS    clearance on the ground plane, 0 to 100;
                               default 10
  --power-enlargement MILS     clearance on the power plane, 0 to 100;
                               default 10
  --ground-pads-vias           copy pads and vias onto the ground plane too;
                               default off
  --power-pads-vias            copy pads and vias onto the power plane too;
                               default off
  --preview PICTURE            after the conversion, draw each plane of the
                               output into PICTURE (.png, .svg or .pdf): plane
                               copper, what is cut out of it, and the source
                               copper over it
  --preview-width PIXELS       width of a .png picture, 100 to 8000; default
                               1600, or wider to show each clearance 3 pixels
                               wide (.svg and .pdf are drawn at true size)
  --check                      read each design and report its damaged
                               records and what each plane would get;
                               write nothing
  -v, --summary                after a conversion, one line per plane: the
                               tracks, arcs, via discs and pad outlines
                               inserted, and the pads left without an outline
  -h, --help                   show this help and exit
  --version                    show the version and exit

Messages go to standard error as "cuprena-cli: FILE: MESSAGE". A record that
cannot be read gets no copies and is named in a warning with its line number.
A preview that cannot be written is a file error; the output stays complete.

Exit status: 0 done, 1 a file error, 2 a usage error, 3 --check found damaged
records. With several inputs, the most serious: 2, then 1, then 3, then 0.
)";
}
