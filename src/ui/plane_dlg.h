#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "planes/plane_options.h"
#include "platform/gui/dialog.h"

class CStdioFile;

// The main dialog: the settings of a run, the input design held open between
// runs, and the commands Open PCB, Run, Help and Quit.
class CPlaneDlg : public CDialog {
public:
    CPlaneDlg();
    ~CPlaneDlg() override;

    // The settings as the pass reads them.
    PlaneOptions planeOptions() const;

    const std::string& currentInputPath() const { return inputPath; }
    const std::string& currentOutputPath() const { return outputPath; }
    bool hasInputFile() const { return inputFile != nullptr; }
    bool hasOutputFile() const { return outputFile != nullptr; }

    void OnOpenPcb();
    void OnRun();
    void OnHelp();

protected:
    bool initDialog() override;
    void exchangeData(DataExchange& exchange) override;

private:
    bool OpenOutput();
    void CloseFile(std::unique_ptr<CStdioFile>& file);
    // Tells that the input changed, lets it go and disables Run.
    void dropChangedInput();

    void OnGroundTopLayer() { groundSource = pcbfile::layer::top; }
    void OnGroundInternalLayer1() { groundSource = pcbfile::layer::internal1; }
    void OnGroundInternalLayer2() { groundSource = pcbfile::layer::internal2; }
    void OnGroundInternalLayer3() { groundSource = pcbfile::layer::internal3; }
    void OnGroundInternalLayer4() { groundSource = pcbfile::layer::internal4; }
    void OnGroundBottomLayer() { groundSource = pcbfile::layer::bottom; }
    void OnPowerTopLayer() { powerSource = pcbfile::layer::top; }
    void OnPowerInternalLayer1() { powerSource = pcbfile::layer::internal1; }
    void OnPowerInternalLayer2() { powerSource = pcbfile::layer::internal2; }
    void OnPowerInternalLayer3() { powerSource = pcbfile::layer::internal3; }
    void OnPowerInternalLayer4() { powerSource = pcbfile::layer::internal4; }
    void OnPowerBottomLayer() { powerSource = pcbfile::layer::bottom; }

    // The settings as first made (PlaneOptions), in the dialog's own order.
    std::int32_t groundEnlargement = PlaneOptions{}.groundEnlargement;
    std::int32_t powerEnlargement = PlaneOptions{}.powerEnlargement;
    std::int32_t buildGround = PlaneOptions{}.buildGround;
    std::int32_t buildPower = PlaneOptions{}.buildPower;
    std::int32_t groundPadsAndVias = PlaneOptions{}.groundPadsAndVias;
    std::int32_t powerPadsAndVias = PlaneOptions{}.powerPadsAndVias;
    std::string outputPath;
    std::int32_t powerSource = PlaneOptions{}.powerSource;
    std::int32_t groundSource = PlaneOptions{}.groundSource;
    std::string inputPath;
    std::unique_ptr<CStdioFile> outputFile;
    std::unique_ptr<CStdioFile> inputFile;
};
