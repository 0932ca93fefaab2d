/*
 * Holds the usage text printed by --help as one fixed string, with nothing filled in at run time.
 */
#include "cli/cli_options.h"

// Returns a new string copied from the literal on each call; main writes it through show, which
// turns a failed write to standard output into exitFileError.
std::string helpText() {
    // A raw string literal, so its quotes need no escaping; it starts with the usage line and ends
    // with a newline before the closing delimiter. Several facts here are written by hand rather
    // than taken from the code: exit codes 0 to 3 match exitDone, exitFileError, exitUsageError
    // and exitDamaged, the order "2, then 1, then 3, then 0" is the ranking moreSerious applies,
    // and "at most 20 a design" is DesignWarnings::defaultLimit. Changing any of those leaves this
    // text as it is.
    return R"(Usage: cuprena-cli [OPTIONS] INPUT...

Reads the Autotrax/Easytrax design INPUT ("PCB FILE 4" or "PCB FILE 5") and
writes a copy of it with clearance artwork on the ground plane (layer 9) and
the power plane (layer 10). The output goes beside the input, the first
character of its file name replaced by "_" (boards/amp.pcb -> boards/_mp.pcb).
The input is held open while it is read and never changed.
Several INPUTs are converted each beside itself (or into -d DIR), with the
same settings; one that fails does not stop the others. Two INPUTs whose
outputs are the same file: the first is converted, the later one refused. An
INPUT that is the output of another INPUT (the "_" file of an earlier run) is
skipped with a note. INPUT "-" is standard input, and its output goes to
standard output unless -o names a file.

Options:
  -o, --output FILE            write the output to FILE instead, "-" for
                               standard output; one INPUT only
                               (default: the "_" name beside INPUT)
  -d, --output-dir DIR         write each output, by its "_" name, into the
                               folder DIR (default: beside each INPUT)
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
                               1600 (.svg and .pdf are drawn at true size)
  --check                      read each design and report its damaged
                               records and what each plane would get;
                               write nothing
  -v, --summary                after a conversion, one line per plane: the
                               tracks, arcs, via discs and pad outlines
                               inserted, and the pads left without an outline
  -q, --quiet                  no warnings and no notes, only errors
  -h, --help                   show this help and exit
  --version                    show the version and exit

Short options may be bundled (-vqo FILE) and long ones shortened to any
unambiguous beginning (--ground-e 20); "--" ends the options.

Messages go to standard error as "cuprena-cli: FILE: MESSAGE"; an error
opening a file gives its cause code (see cuprena-cli(1)) and the system's
words. A record that cannot be read gets no copies and a warning,
"cuprena-cli: FILE:LINE: warning: ...", at most 20 a design and then a count.
A setting for a plane that is not built is a warning too. A preview that
cannot be written is a file error; the output stays complete.

Exit status:
  0  done; warnings do not change it
  1  a file error: an input or an output that cannot be opened; an input that
     is no design; a run that failed part-way; an output that an earlier
     INPUT writes already; a -d folder that is missing or no folder; a
     preview that cannot be written
  2  a usage error: an unknown or ambiguous option; an option without its
     value, or with a value it does not take; a layer outside 1 to 6; an
     enlargement that is not a whole number from 0 to 100; no input, or an
     empty file name; standard input given twice; -o with several inputs;
     -o with -d; -d with standard input; --check with -o, -d or --preview;
     --preview with several inputs; a picture that is not .png, .svg or
     .pdf; a picture that would be written over the input or the output;
     --preview-width outside 100 to 8000 or without a .png --preview;
     -o=FILE or -d=DIR
  3  --check found damaged records
With several inputs, the most serious: 2, then 1, then 3, then 0.
)";
}
