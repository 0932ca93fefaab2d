/*
 * Runs the main dialog. Open PCB takes a design as inputFile and enables Run. Run reads the
 * controls into the option fields, checks that the design is unchanged on disk, opens a fresh
 * output, converts with convertDesign and warns of failures, damaged records or an early end. The
 * files and paths live across clicks, and Run is enabled only after a design opens.
 */
#include "ui/plane_dlg.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "files/conversion.h"
#include "files/design_files.h"
#include "files/output_path.h"
#include "planes/build_planes.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/error_report.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/message_box.h"
#include "platform/gui/wait_cursor.h"
#include "platform/stdio_file.h"
#include "ui/damage_warning.h"
#include "ui/help_dlg.h"
#include "ui/plane_dialog_template.h"

namespace {

// Label and pattern pairs split by bars, so the chooser offers .pcb files first and all files
// second.
constexpr const char* designFilter = "PCB files (*.pcb)|*.pcb|All Files (*.*)|*.*||";
constexpr const char* designExtension = "pcb";

// The choice among a plane's six that stands for `layer`.
int choiceOf(const std::array<int, 6>& choices, std::int32_t layer) {
    // Finds the layer's position in sourceLayerNumbers and returns the choice at that position. A
    // layer fifth in that list gives groundInternalLayer4 from groundLayers.
    const auto& layers = pcbfile::sourceLayerNumbers;
    return choices[static_cast<std::size_t>(std::find(std::begin(layers), std::end(layers), layer) -
                                            std::begin(layers))];
}

void warn(const std::string& text) {
    messageBox(text, MessageButtons::ok, MessageIcon::exclamation);
}

}  // namespace

CPlaneDlg::CPlaneDlg() : CDialog(planeDialogTemplate) {
    onClicked(planeControl::openPcb, [this] { OnOpenPcb(); });
    onClicked(planeControl::run, [this] { OnRun(); });
    onClicked(planeControl::help, [this] { OnHelp(); });
    // One handler per layer choice, top to bottom.
    using Handler = void (CPlaneDlg::*)();
    // These are in the same order as groundLayers and powerLayers, so index k pairs a control with
    // its handler. The static_asserts below catch a length mismatch at build time.
    constexpr Handler groundHandlers[] = {
        &CPlaneDlg::OnGroundTopLayer,       &CPlaneDlg::OnGroundInternalLayer1,
        &CPlaneDlg::OnGroundInternalLayer2, &CPlaneDlg::OnGroundInternalLayer3,
        &CPlaneDlg::OnGroundInternalLayer4, &CPlaneDlg::OnGroundBottomLayer};
    constexpr Handler powerHandlers[] = {
        &CPlaneDlg::OnPowerTopLayer,       &CPlaneDlg::OnPowerInternalLayer1,
        &CPlaneDlg::OnPowerInternalLayer2, &CPlaneDlg::OnPowerInternalLayer3,
        &CPlaneDlg::OnPowerInternalLayer4, &CPlaneDlg::OnPowerBottomLayer};
    static_assert(std::size(groundHandlers) == planeControl::groundLayers.size());
    static_assert(std::size(powerHandlers) == planeControl::powerLayers.size());
    for (std::size_t k = 0; k < planeControl::groundLayers.size(); ++k) {
        // Each lambda captures its own member-function pointer by value, so all twelve handlers
        // stay distinct after the loop.
        onClicked(planeControl::groundLayers[k], [this, h = groundHandlers[k]] { (this->*h)(); });
        onClicked(planeControl::powerLayers[k], [this, h = powerHandlers[k]] { (this->*h)(); });
    }
}

CPlaneDlg::~CPlaneDlg() {
    // Nobody is left to hear about a failure to close: the input was only
    // read, and an output is never left open past its run.
    abandonFile(inputFile);
    abandonFile(outputFile);
}

// Built from the fields as last filled. OnRun calls updateData(true) first, so the enlargements
// and check boxes match the controls at that Run.
PlaneOptions CPlaneDlg::planeOptions() const {
    return {groundEnlargement, powerEnlargement, buildGround, buildPower,
            groundPadsAndVias, powerPadsAndVias, powerSource, groundSource};
}

void CPlaneDlg::exchangeData(DataExchange& exchange) {
    CDialog::exchangeData(exchange);
    exchangeInteger(exchange, planeControl::groundEnlargement, groundEnlargement);
    // Each enlargement is range-checked right after it is read. OnRun goes on only when updateData
    // returns true.
    validateRange(exchange, groundEnlargement, minEnlargement, maxEnlargement);
    exchangeInteger(exchange, planeControl::powerEnlargement, powerEnlargement);
    validateRange(exchange, powerEnlargement, minEnlargement, maxEnlargement);
    exchangeCheck(exchange, planeControl::buildGround, buildGround);
    exchangeCheck(exchange, planeControl::buildPower, buildPower);
    exchangeCheck(exchange, planeControl::groundPadsAndVias, groundPadsAndVias);
    exchangeCheck(exchange, planeControl::powerPadsAndVias, powerPadsAndVias);
}

bool CPlaneDlg::initDialog() {
    CDialog::initDialog();
    enableControl(planeControl::run, false);
    // The controls show the first Run's settings; the fields take them from
    // the controls at that Run.
    constexpr PlaneOptions firstRun = firstRunOptions();
    setChecked(planeControl::buildGround, firstRun.buildGround != 0);
    setChecked(planeControl::buildPower, firstRun.buildPower != 0);
    selectRadioButton(planeControl::groundTopLayer, planeControl::groundBottomLayer,
                      choiceOf(planeControl::groundLayers, firstRun.groundSource));
    selectRadioButton(planeControl::powerTopLayer, planeControl::powerBottomLayer,
                      choiceOf(planeControl::powerLayers, firstRun.powerSource));
    return true;
}

void CPlaneDlg::OnOpenPcb() {
    if (inputFile) {
        // Replacing a held design asks first; answering No keeps that design and leaves Run as it
        // was.
        if (messageBox(fileMessages::confirmClose, MessageButtons::yesNo) != MessageAnswer::yes) {
            return;
        }
        CloseFile(inputFile);
    }
    CFileDialog chooser(designFilter, designExtension);
    if (!chooser.runModal()) {
        return;
    }
    DesignFileResult opened = openInputDesign(chooser.path());
    if (!opened) {
        warn(opened.message);
        enableControl(planeControl::run, false);
        return;
    }
    inputFile = std::move(opened.file);
    // inputPath is set only after a successful open, so outputPathFor works from the design
    // actually held.
    inputPath = chooser.path();
    enableControl(planeControl::run, true);
}

bool CPlaneDlg::OpenOutput() {
    // Cancelling the chooser after closing the old design leaves Run enabled with no input, and
    // this check stops that Run.
    if (!inputFile) {
        warn(fileMessages::noInput);
        return false;
    }
    outputPath = outputPathFor(inputPath);
    // An output still held is one that a run did not finish: it must never be
    // put in place, only let go.
    abandonFile(outputFile);
    DesignFileResult opened = openOutputDesign(outputPath);
    if (!opened) {
        warn(opened.message);
        enableControl(planeControl::run, false);
        return false;
    }
    outputFile = std::move(opened.file);
    return true;
}

// The qualified name reaches the free function that this member hides.
void CPlaneDlg::CloseFile(std::unique_ptr<CStdioFile>& file) {
    ::CloseFile(file);
}

void CPlaneDlg::OnRun() {
    // Copies the controls into the fields and validates them. On failure, nothing is opened or
    // written.
    if (!updateData(true)) {
        return;
    }
    // Another program may have written or replaced the design since it was
    // opened: converting the old one would hand out the wrong board.
    if (inputFile && !inputUnchanged(*inputFile)) {
        dropChangedInput();
        return;
    }
    if (!OpenOutput()) {
        return;
    }
    DamageWarning damage;
    ConversionResult result;
    {
        // The wait cursor is scoped to the conversion alone, so the normal cursor is back before
        // any message box below.
        WaitCursor wait;
        result = convertDesign(
            *inputFile, outputFile, planeOptions(),
            [&damage](const DamagedRecord& record) { damage.add(record.lineNumber); });
    }
    switch (result.outcome) {
        case ConversionResult::Outcome::done:
            break;
        // convertDesign may find the design changed partway through, and the input is then dropped
        // just as before the run.
        case ConversionResult::Outcome::inputChanged:
            dropChangedInput();
            return;
        case ConversionResult::Outcome::failed: {
            // States what became of the output. A file error is reported against the file that
            // failed; any other failure is reported as a plain error.
            const std::string fate = outputFateText(outputPath, result);
            if (result.fileError) {
                reportFileError(result.failedFile, result.failure, fate);
            } else {
                reportError(std::runtime_error(result.failure), fate);
            }
            return;
        }
    }
    // The end is recorded only after a finished conversion, so a warning appears only for damaged
    // records or a design that stopped before ENDPCB.
    damage.setEnd(result.designEnd);
    if (!damage.empty()) {
        warn(damage.text());
    }
}

// Warns, lets the input go through abandonFile and disables Run, so the stale design cannot be
// converted until one is opened again.
void CPlaneDlg::dropChangedInput() {
    warn(fileMessages::inputChanged);
    abandonFile(inputFile);
    enableControl(planeControl::run, false);
}

// The main dialog waits here until Help is closed.
void CPlaneDlg::OnHelp() {
    CHelpDlg help;
    help.runModal();
}
