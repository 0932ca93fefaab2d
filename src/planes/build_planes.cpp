#include "planes/build_planes.h"

#include "pcbfile/keywords.h"
#include "planes/pass.h"
#include "platform/simd.h"
#include "platform/stdio_file.h"

std::string describeDesignEnd(const DesignEnd& end) {
    switch (end.kind) {
        case DesignEndKind::endMarker:
            return "the design ends here, at its ENDPCB line";
        case DesignEndKind::nul:
            return "the design ends here, before its ENDPCB line (a NUL byte); nothing after it "
                   "is copied";
        case DesignEndKind::ctrlZ:
            return "the design ends here, before its ENDPCB line (a Ctrl-Z byte, which ends a "
                   "text file); nothing after it is copied";
        case DesignEndKind::endOfFile:
            return "the design ends here, before its ENDPCB line (the end of the file): it may "
                   "have been cut short";
        case DesignEndKind::noLineEnds:
            return "the design ends here, before its ENDPCB line (no line feed after the "
                   "header: lines that end in CR alone are read as one line), so no record is "
                   "found";
    }
    return {};
}

std::string describeDamage(const DamagedRecord& record) {
    return "line " + std::to_string(record.lineNumber) + ": " + damageText(record);
}

std::string damageText(const DamagedRecord& record) {
    std::string text = std::string(pcbfile::recordName(record.family, record.kind)) + " record: ";
    if (record.reason == DamageReason::missingFields) {
        text += "its data line has too few integers";
    } else {
        text += pcbfile::recordKindOf(record.kind).nameLine
                    ? "its data or name line is too long, holds a NUL or is missing"
                    : "its data line is too long, holds a NUL or is missing";
    }
    return text;
}

DesignEnd BuildPlanes(CStdioFile& input, CStdioFile& output, const PlaneOptions& options,
                      const DamagedRecordObserver& onDamaged, PassSummary* summary) {
    input.rewind();
    Pass pass(input, output, options, onDamaged, summary);
    switch (simdLevel()) {
#ifdef CUPRENA_X86_KERNELS
        case SimdLevel::avx512:
            runPassAvx512(pass);
            break;
        case SimdLevel::avx2:
            runPassAvx2(pass);
            break;
        case SimdLevel::sse2:
            runPassSse2(pass);
            break;
#endif
        default:
            runPassPortable(pass);
            break;
    }
    return pass.designEnd();
}
