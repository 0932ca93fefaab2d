#pragma once

#include <cstdint>

// The one entry point of the preview module (cuprena-preview.so), which
// cuprena-cli loads only when a preview is asked for, so that nothing else it
// does loads cairo. Plain data across the boundary, and no exception: the
// request goes in, the result or the failure comes out.
extern "C" {

// Raised whenever a structure below changes; a module built for another
// value refuses the request.
inline constexpr int previewModuleInterface = 2;
inline constexpr const char* previewModuleEntryName = "cuprenaDrawPreview";

struct PreviewModulePlane {
    int built;  // 0: the plane shows what the design held already
    std::int32_t sourceLayer;
    std::int32_t clearance;  // mils
    int padsAndVias;
};

struct PreviewModuleRequest {
    int interface;            // previewModuleInterface
    const char* designPath;   // the converted design, read twice
    const char* picturePath;  // replaced only by the complete picture
    int format;               // preview::PictureFormat as a number
    int width;                // as preview::PreviewRequest
    double pixelsPerMil;      // as preview::PreviewRequest
    const char* designName;   // shown at the top
    PreviewModulePlane ground;
    PreviewModulePlane power;
    // The program's registry of temporary files, which its signal handler
    // empties: the picture's temporary file goes there.
    int (*registerTemporary)(const char* path, int isFolder) noexcept;
    void (*forgetTemporary)(int slot) noexcept;
};

enum PreviewModuleStatus : int {
    previewDrawn = 0,
    previewDesignUnreadable = 1,   // message: the cause, against designPath
    previewPictureUnwritable = 2,  // message: the cause, against picturePath
    previewDrawingFailed = 3,      // message: what went wrong
    previewInterfaceMismatch = 4,  // the module was built for another interface
};

struct PreviewModuleOutcome {
    int status;  // a PreviewModuleStatus
    // With previewDrawn: as preview::PreviewResult.
    int width;
    int height;
    int panelCount;
    std::int64_t damagedRecords;
    char message[1024];  // empty when drawn; cut short, never unterminated
};

// Draws the picture; returns outcome->status. Throws nothing.
using PreviewModuleEntry = int (*)(const PreviewModuleRequest* request,
                                   PreviewModuleOutcome* outcome);
}
