#include "planes/build_planes.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "pcbfile/data_line.h"
#include "pcbfile/keywords.h"
#include "planes/copy_rules.h"
#include "platform/line_feeds.h"
#include "platform/simd.h"
#include "platform/stdio_file.h"

namespace {

// The pass reads at most 39 characters at a time, up to and including a line
// feed: a longer line comes in several pieces.
constexpr std::size_t maxPiece = 39;

// How far ahead of a piece's start the scanners look. The window holds at
// least this much, unless the input ends sooner, and readable slack behind it.
constexpr std::size_t lookahead = 64;
static_assert(CStdioFile::windowKeep == lookahead && CStdioFile::windowSlack >= lookahead);

constexpr std::uint64_t below(std::size_t n) {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

constexpr std::uint64_t shiftDown(std::uint64_t bits, unsigned n) {
    return n >= 64 ? 0 : bits >> n;
}

// Bit i for character i of the 64 from a piece's start.
struct PieceMasks {
    std::uint64_t lineFeeds;
    std::uint64_t nuls;
    std::uint64_t es;  // 'E': only a piece with one can hold "ENDPCB"
};

// The values of the first `count` integers of a data line, given where they
// start; none has more than nine digits.
inline void readValues(const char* text, const pcbfile::DataLineMasks& masks, std::uint64_t starts,
                       int count, std::int32_t* values) {
    for (int i = 0; i < count; ++i) {
        const auto start = static_cast<unsigned>(std::countr_zero(starts));
        starts &= starts - 1;
        values[i] = pcbfile::integerAt(text, masks.digits, start);
    }
}

// The scanners, one per SimdLevel: each gives the masks of 64 characters,
// which may lie partly in the window's slack, and reads a data line's values.
struct PortableScan {
    static char* expand(char* out, const char* text, std::size_t size) noexcept {
        return expandLineFeedsPortable(out, text, size);
    }
    static PieceMasks piece(const char* p) noexcept {
        PieceMasks m{0, 0, 0};
        for (unsigned i = 0; i < lookahead; ++i) {
            m.lineFeeds |= std::uint64_t{p[i] == '\n'} << i;
            m.nuls |= std::uint64_t{p[i] == '\0'} << i;
            m.es |= std::uint64_t{p[i] == 'E'} << i;
        }
        return m;
    }
    static pcbfile::DataLineMasks numbers(const char* p) noexcept {
        pcbfile::DataLineMasks m{0, 0, 0};
        for (unsigned i = 0; i < lookahead; ++i) {
            const char c = p[i];
            m.digits |= std::uint64_t{c >= '0' && c <= '9'} << i;
            m.spaces |= std::uint64_t{c == ' ' || (c >= '\t' && c <= '\r')} << i;
            m.signs |= std::uint64_t{c == '+' || c == '-'} << i;
        }
        return m;
    }
    static void values(const char* text, const pcbfile::DataLineMasks& masks, std::uint64_t starts,
                       int count, std::int32_t* values) noexcept {
        readValues(text, masks, starts, count, values);
    }
};

#ifdef CUPRENA_X86_KERNELS

struct Sse2Scan {
    static char* expand(char* out, const char* text, std::size_t size) noexcept {
        return expandLineFeedsSse2(out, text, size);
    }
    static std::uint64_t maskOf(const __m128i (&v)[4], __m128i c) noexcept {
        std::uint64_t m = 0;
        for (unsigned i = 0; i < 4; ++i) {
            m |= std::uint64_t{static_cast<std::uint16_t>(
                     _mm_movemask_epi8(_mm_cmpeq_epi8(v[i], c)))}
                 << (16 * i);
        }
        return m;
    }
    // Characters c with (c - low) <= span, unsigned.
    static std::uint64_t rangeOf(const __m128i (&v)[4], char low, char span) noexcept {
        std::uint64_t m = 0;
        for (unsigned i = 0; i < 4; ++i) {
            const __m128i shifted = _mm_sub_epi8(v[i], _mm_set1_epi8(low));
            const __m128i in = _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(span)), shifted);
            m |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(in))} << (16 * i);
        }
        return m;
    }
    static void load(const char* p, __m128i (&v)[4]) noexcept {
        for (unsigned i = 0; i < 4; ++i) {
            v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        }
    }
    static PieceMasks piece(const char* p) noexcept {
        __m128i v[4];
        load(p, v);
        return {maskOf(v, _mm_set1_epi8('\n')), maskOf(v, _mm_setzero_si128()),
                maskOf(v, _mm_set1_epi8('E'))};
    }
    static pcbfile::DataLineMasks numbers(const char* p) noexcept {
        __m128i v[4];
        load(p, v);
        return {rangeOf(v, '0', 9), rangeOf(v, '\t', 4) | maskOf(v, _mm_set1_epi8(' ')),
                maskOf(v, _mm_set1_epi8('+')) | maskOf(v, _mm_set1_epi8('-'))};
    }
    static void values(const char* text, const pcbfile::DataLineMasks& masks, std::uint64_t starts,
                       int count, std::int32_t* values) noexcept {
        readValues(text, masks, starts, count, values);
    }
};

// Inlined where they are used: each level's pass is flattened.
#define CUPRENA_AVX2 __attribute__((target(CUPRENA_TARGET_AVX2)))

struct Avx2Scan {
    CUPRENA_AVX2 static char* expand(char* out, const char* text, std::size_t size) noexcept {
        return expandLineFeedsAvx2(out, text, size);
    }
    CUPRENA_AVX2 static std::uint64_t bits(__m256i a, __m256i b) noexcept {
        return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(a))} |
               std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(b))} << 32;
    }
    CUPRENA_AVX2 static __m256i is(__m256i v, char c) noexcept {
        return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c));
    }
    // Characters c with (c - low) <= span, unsigned.
    CUPRENA_AVX2 static __m256i within(__m256i v, char low, char span) noexcept {
        const __m256i shifted = _mm256_sub_epi8(v, _mm256_set1_epi8(low));
        return _mm256_cmpeq_epi8(_mm256_min_epu8(shifted, _mm256_set1_epi8(span)), shifted);
    }
    CUPRENA_AVX2 static PieceMasks piece(const char* p) noexcept {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        return {bits(is(a, '\n'), is(b, '\n')), bits(is(a, '\0'), is(b, '\0')),
                bits(is(a, 'E'), is(b, 'E'))};
    }
    CUPRENA_AVX2 static pcbfile::DataLineMasks numbers(const char* p) noexcept {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        return {
            bits(within(a, '0', 9), within(b, '0', 9)),
            bits(_mm256_or_si256(within(a, '\t', 4), is(a, ' ')),
                 _mm256_or_si256(within(b, '\t', 4), is(b, ' '))),
            bits(_mm256_or_si256(is(a, '+'), is(a, '-')), _mm256_or_si256(is(b, '+'), is(b, '-')))};
    }
    CUPRENA_AVX2 static void values(const char* text, const pcbfile::DataLineMasks& masks,
                                    std::uint64_t starts, int count,
                                    std::int32_t* values) noexcept {
        readValues(text, masks, starts, count, values);
    }
};

#define CUPRENA_AVX512 __attribute__((target(CUPRENA_TARGET_AVX512)))

struct Avx512Scan {
    CUPRENA_AVX512 static char* expand(char* out, const char* text, std::size_t size) noexcept {
        return expandLineFeedsAvx512(out, text, size);
    }
    CUPRENA_AVX512 static PieceMasks piece(const char* p) noexcept {
        const __m512i v = _mm512_loadu_si512(p);
        return {_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n')),
                _mm512_cmpeq_epi8_mask(v, _mm512_setzero_si512()),
                _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('E'))};
    }
    CUPRENA_AVX512 static pcbfile::DataLineMasks numbers(const char* p) noexcept {
        const __m512i v = _mm512_loadu_si512(p);
        return {
            _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8('0')), _mm512_set1_epi8(9)),
            _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8('\t')),
                                   _mm512_set1_epi8(4)) |
                _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(' ')),
            _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('+')) |
                _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('-'))};
    }
    // All eight integers at once: each one's digits to the end of a lane of
    // eight bytes (vpermb), then combined in pairs, fours and eights of
    // digits. A line with an integer of nine digits is read one at a time.
    CUPRENA_AVX512 static void values(const char* text, const pcbfile::DataLineMasks& masks,
                                      std::uint64_t starts, int count,
                                      std::int32_t* values) noexcept {
        const std::uint64_t digits = masks.digits;
        const std::uint64_t wanted = below(static_cast<std::size_t>(count));
        const std::uint64_t firstStarts = _pdep_u64(wanted, starts);
        const std::uint64_t ends = _pdep_u64(wanted, digits & ~(digits >> 1));
        const std::uint64_t two = digits & (digits >> 1);
        const std::uint64_t four = two & (two >> 2);
        const std::uint64_t nine = four & (four >> 4) & (digits >> 8);
        if (count == 0 || (nine & below(64 - static_cast<unsigned>(std::countl_zero(ends)))) != 0) {
            readValues(text, masks, starts, count, values);
            return;
        }
        const __m512i line = _mm512_loadu_si512(text);
        const __m512i positions = _mm512_set_epi8(
            63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42,
            41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20,
            19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
        // Byte 8i + j: integer i, place j.
        const __m512i integer = _mm512_set_epi64(
            0x0707070707070707, 0x0606060606060606, 0x0505050505050505, 0x0404040404040404,
            0x0303030303030303, 0x0202020202020202, 0x0101010101010101, 0);
        const __m512i place = _mm512_set1_epi64(0x0706050403020100);
        // (The masked forms: GCC 12 takes the others' undefined source for
        // an uninitialized variable.)
        constexpr __mmask64 all = ~__mmask64{0};
        const __m512i first = _mm512_maskz_permutexvar_epi8(
            all, integer, _mm512_maskz_compress_epi8(firstStarts, positions));
        const __m512i last = _mm512_maskz_permutexvar_epi8(
            all, integer, _mm512_maskz_compress_epi8(ends, positions));
        const __m512i from = _mm512_add_epi8(_mm512_sub_epi8(last, _mm512_set1_epi8(7)), place);
        const __mmask64 used =
            _mm512_cmpge_epi8_mask(from, first) & below(8 * static_cast<std::size_t>(count));
        const __m512i bytes = _mm512_maskz_sub_epi8(
            used, _mm512_maskz_permutexvar_epi8(used, from, line), _mm512_set1_epi8('0'));
        const __m512i pairs = _mm512_maddubs_epi16(bytes, _mm512_set1_epi16(0x010a));
        const __m512i fours = _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00010064));
        __m512i eights =
            _mm512_add_epi64(_mm512_maskz_mul_epu32(0xff, fours, _mm512_set1_epi64(10000)),
                             _mm512_maskz_srli_epi64(0xff, fours, 32));
        const std::uint64_t minus = _mm512_cmpeq_epi8_mask(line, _mm512_set1_epi8('-'));
        const auto negative = static_cast<__mmask8>(_pext_u64(minus << 1, firstStarts));
        eights = _mm512_mask_sub_epi64(eights, negative, _mm512_setzero_si512(), eights);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(values),
                            _mm512_maskz_cvtepi64_epi32(0xff, eights));
    }
};

#endif

// Longest inserted record: "CT\r\n", seven values of at most 20 characters,
// six blanks and CR LF.
constexpr std::size_t maxRecordBytes = 4 + 7 * 20 + 6 + 2;
static_assert(maxRecordBytes <= CStdioFile::minBlockSize);

// One pass over the input. The echo of consecutive pieces is held as a range
// of the input's window and written as one text when something else is to be
// written or the window is to be refilled; the records the rules compute are
// written behind it, straight into the output's buffer.
class Pass {
public:
    Pass(CStdioFile& input, CStdioFile& output, const PlaneOptions& options,
         const DamagedRecordObserver& onDamaged, PassSummary* summary)
        : input_(input),
          output_(output),
          options_(options),
          onDamaged_(onDamaged),
          summary_(summary),
          rulesWrite_(options.buildGround != 0 || options.buildPower != 0),
          countFields_(rulesWrite_ || static_cast<bool>(onDamaged)) {
        groundSuffixLength_ =
            composeSuffix(groundSuffix_, options.groundEnlargement, pcbfile::layer::groundPlane);
        powerSuffixLength_ =
            composeSuffix(powerSuffix_, options.powerEnlargement, pcbfile::layer::powerPlane);
    }

    template <class Scan>
    void run() {
        for (;;) {
            std::string_view window = input_.window();
            if (window.size() < lookahead) {
                flushEcho<Scan>();  // the window is about to move
                window = input_.fillWindow(lookahead);
            }
            // Fewer than lookahead characters: the rest of the input.
            const bool last = window.size() < lookahead;
            const char* p = window.data();
            const char* const end = p + window.size();
            Block block = scan<Scan>(p, end);
            bool ended = false;
            for (;;) {
                // The piece at p, if the block shows where it ends: at a line
                // feed within maxPiece characters, or after maxPiece characters.
                const auto offset = static_cast<unsigned>(p - block.start);
                const std::size_t seen = block.length - offset;
                const std::uint64_t lineFeeds =
                    shiftDown(block.masks.lineFeeds, offset) & below(maxPiece);
                std::size_t stored;
                if (lineFeeds != 0) {
                    stored = static_cast<std::size_t>(std::countr_zero(lineFeeds)) + 1;
                } else if (seen >= maxPiece ||
                           (last && block.length == static_cast<std::size_t>(end - block.start))) {
                    stored = seen < maxPiece ? seen : maxPiece;
                } else if (block.start != p) {
                    block = scan<Scan>(p, end);
                    continue;
                } else {
                    break;  // the piece goes on in the next block of the input
                }
                const std::uint64_t nuls = shiftDown(block.masks.nuls, offset) & below(stored);
                const std::uint64_t es = shiftDown(block.masks.es, offset);
                if (step<Scan>(p, stored, lineFeeds != 0, nuls, es)) {
                    ended = true;
                    break;
                }
            }
            input_.consume(static_cast<std::size_t>(p - window.data()));
            if (ended) {
                break;
            }
        }
        flushEcho<Scan>();
    }

private:
    enum class Expect { anyLine, dataLine, nameLine };

    // The masks of up to lookahead characters of the window from `start`.
    struct Block {
        const char* start;
        std::size_t length;
        PieceMasks masks;
    };

    template <class Scan>
    static Block scan(const char* start, const char* end) {
        const auto left = static_cast<std::size_t>(end - start);
        const std::size_t length = left < lookahead ? left : lookahead;
        PieceMasks masks = Scan::piece(start);
        masks.lineFeeds &= below(length);
        return {start, length, masks};
    }

    // Takes the piece of `stored` characters at p, which ends a line when
    // lineEnd is set; bits of `nuls` and `es` (from p) show its NULs and 'E's.
    // Returns true when the pass ends.
    template <class Scan>
    bool step(const char*& p, std::size_t stored, bool lineEnd, std::uint64_t nuls,
              std::uint64_t es) {
        // A NUL ends the piece's text; what follows it in the piece is dropped.
        const std::size_t length =
            nuls != 0 ? static_cast<std::size_t>(std::countr_zero(nuls)) : stored;
        const std::string_view text(p, length);
        const std::int64_t pieceLine = line_;
        if (pieceLine == 2 && !crInsideLine2_) [[unlikely]] {
            const auto cr = text.find('\r');
            crInsideLine2_ = cr != std::string_view::npos && cr + 1 < text.size();
        }
        line_ += lineEnd ? 1 : 0;
        const bool endsLine = lineEnd && nuls == 0;

        switch (expect_) {
            case Expect::anyLine: {
                if (length == 0) {
                    // The input's end, or a NUL first.
                    endAt(stored == 0 ? inputEndKind() : DesignEndKind::nul, pieceLine);
                    return true;
                }
                echo<Scan>(p, length);
                p += stored;
                lastPieceEndedLine_ = lineEnd;
                if ((es & below(length)) != 0 && pcbfile::containsEndMarker(text)) {
                    endAt(DesignEndKind::endMarker, pieceLine);
                    return true;
                }
                if (skipCount_ > 0) {
                    --skipCount_;
                } else if (pcbfile::opensComponent(text)) {
                    skipCount_ = pcbfile::componentHeaderPieces;
                } else if (const pcbfile::RecordKeyword* keyword = pcbfile::recordKeywordOf(text)) {
                    keyword_ = keyword;
                    bare_ = length == 2 || (length == 3 && text[2] == '\n');
                    keywordLine_ = pieceLine;
                    expect_ = Expect::dataLine;
                }
                return false;
            }
            case Expect::dataLine:
                echo<Scan>(p, length);
                lastPieceEndedLine_ = lineEnd;
                dataEnded_ = endsLine;
                fields_.count = 0;
                if (endsLine && countFields_) {
                    readFields<Scan>(text);
                }
                p += stored;
                if (keyword_->kind == pcbfile::RecordKind::pad) {
                    expect_ = Expect::nameLine;
                } else {
                    finishRecord<Scan>(dataEnded_);
                }
                return false;
            case Expect::nameLine:
                echo<Scan>(p, length);
                lastPieceEndedLine_ = lineEnd;
                p += stored;
                finishRecord<Scan>(dataEnded_ && endsLine);
                return false;
        }
        return false;
    }

    DesignEndKind inputEndKind() const {
        return input_.endedAtCtrlZ() ? DesignEndKind::ctrlZ : DesignEndKind::endOfFile;
    }

    void endAt(DesignEndKind kind, std::int64_t line) {
        // Lines that end in CR alone never end: the whole design is line 2,
        // and an ENDPCB in it says nothing of the records before it.
        if (line == 2 && crInsideLine2_) {
            kind = DesignEndKind::noLineEnds;
        }
        end_.kind = kind;
        // The end of the file after a complete line is named by that line,
        // the last one there is.
        end_.lineNumber =
            kind == DesignEndKind::endOfFile && lastPieceEndedLine_ && line > 1 ? line - 1 : line;
    }

    template <class Scan>
    void echo(const char* text, std::size_t length) {
        if (text != echoEnd_) {
            flushEcho<Scan>();
            echoBegin_ = text;
        }
        echoEnd_ = text + length;
    }

    // A short echo, as most are when records are inserted, goes straight
    // through the level's expansion into the output's buffer.
    template <class Scan>
    void flushEcho() {
        const auto length = static_cast<std::size_t>(echoEnd_ - echoBegin_);
        if (length > shortEcho) {
            output_.writeText(std::string_view(echoBegin_, length));
        } else if (length > 0) {
            char* out = output_.reserve(2 * shortEcho + expansionSlack);
            output_.commit(Scan::expand(out, echoBegin_, length));
        }
        echoBegin_ = echoEnd_ = nullptr;
    }
    static constexpr std::size_t shortEcho = 96;
    static_assert(2 * shortEcho + expansionSlack <= CStdioFile::minBlockSize);

    // The integers of a data line that ends inside its piece, as readDataLine
    // reads them.
    template <class Scan>
    void readFields(std::string_view text) {
        const pcbfile::DataLineMasks masks = Scan::numbers(text.data());
        const pcbfile::IntegerRuns runs = pcbfile::integerRuns(masks, text.size());
        dataText_ = text.data();
        dataDigits_ = masks.digits;
        dataStarts_ = runs.starts;
        if (runs.count < 0) {
            dataStarts_ = 0;
            readFieldsExactly(text);
            return;
        }
        fields_.count = runs.count < pcbfile::padFieldCount ? runs.count : pcbfile::padFieldCount;
        if (!rulesWrite_) {
            return;  // only the count matters
        }
        Scan::values(text.data(), masks, runs.starts, fields_.count, fields_.values.data());
    }

    [[gnu::noinline]] void readFieldsExactly(std::string_view text) {
        char line[maxPiece + 1];
        std::memcpy(line, text.data(), text.size());
        line[text.size()] = '\0';
        fields_.count = pcbfile::readDataLine(line, fields_.values);
    }

    // The record's lines are all echoed: its copies follow them, unless a line
    // did not end inside its piece (the copies would split it, and an integer
    // cut at the piece's end would be read wrong) or the data line supplies
    // too few integers.
    template <class Scan>
    void finishRecord(bool linesEnded) {
        expect_ = Expect::anyLine;
        if (!linesEnded) {
            reportDamage(DamageReason::lineNotEnded);
            return;
        }
        if (!rulesWrite_) {
            if (countFields_ && fields_.count < fieldsUsed(keyword_->kind)) {
                reportDamage(DamageReason::missingFields);
            }
            return;
        }
        records_.copyCount = 0;
        records_.outlineCount = 0;
        records_.planesWithoutOutline = 0;
        bool supplied = false;
        switch (keyword_->kind) {
            case pcbfile::RecordKind::arc:
                supplied = CopyArc(fields_, options_, records_);
                break;
            case pcbfile::RecordKind::track:
                supplied = CopyTrack(fields_, options_, records_);
                break;
            case pcbfile::RecordKind::via:
                supplied = CopyVia(fields_, options_, records_);
                break;
            case pcbfile::RecordKind::pad:
                supplied = CopyPadRecord(fields_, options_, records_);
                break;
        }
        if (!supplied) {
            reportDamage(DamageReason::missingFields);
            return;
        }
        if (summary_) {
            countInserted();
        }
        if (!records_.empty()) {
            flushEcho<Scan>();
            writeRecords();
        }
    }

    [[gnu::noinline]] void countInserted() {
        const auto planeOf = [this](std::int64_t layer) -> PlaneSummary& {
            return layer == pcbfile::layer::groundPlane ? summary_->ground : summary_->power;
        };
        for (int i = 0; i < records_.copyCount; ++i) {
            const RecordCopy& copy = records_.copies[static_cast<std::size_t>(i)];
            PlaneSummary& plane = planeOf(copy.values[5]);
            if (keyword_->kind == pcbfile::RecordKind::via) {
                ++plane.viaDiscs;
            } else if (copy.kind == pcbfile::RecordKind::track) {
                ++plane.tracks;
            } else {
                ++plane.arcs;
            }
        }
        for (int i = 0; i < records_.outlineCount; ++i) {
            ++planeOf(records_.outlines[static_cast<std::size_t>(i)].layer).padOutlines;
        }
        if (records_.planesWithoutOutline & 1u) {
            ++summary_->ground.padsWithoutOutline;
        }
        if (records_.planesWithoutOutline & 2u) {
            ++summary_->power.padsWithoutOutline;
        }
    }

    void writeRecords() {
        const char family = keyword_->family == pcbfile::RecordFamily::free ? 'F' : 'C';
        for (int i = 0; i < records_.copyCount; ++i) {
            writeCopy(family, records_.copies[static_cast<std::size_t>(i)]);
        }
        if (records_.outlineCount > 0) {
            writeOutlines(family);
        }
    }

    static char* writeKeyword(char* out, char family, pcbfile::RecordKind kind) {
        out[0] = family;
        out[1] = kind == pcbfile::RecordKind::arc ? 'A' : 'T';
        out[2] = '\r';
        out[3] = '\n';
        return out + 4;
    }

    // A copy's values that are the data line's own, when the line has them
    // in plain form, are its own text.
    void writeCopy(char family, const RecordCopy& copy) {
        char* out = writeKeyword(output_.reserve(maxRecordBytes), family, copy.kind);
        int i = 0;
        if (copy.fromLine > 0) {
            const int end = plainPrefix(copy.fromLine);
            if (end > 0) {
                std::memcpy(out, dataText_, maxPiece + 1);
                out += end;
                i = copy.fromLine;
            }
        }
        for (; i < copy.valueCount; ++i) {
            if (i > 0) {
                *out++ = ' ';
            }
            out = pcbfile::writeInteger(out, copy.values[static_cast<std::size_t>(i)]);
        }
        out[0] = '\r';
        out[1] = '\n';
        output_.commit(out + 2);
    }

    // The length of the data line's first `fields` integers if they stand in
    // plain form (no sign but a minus, no leading zero, one blank between
    // them, nothing in front), or 0.
    int plainPrefix(int fields) const {
        std::uint64_t starts = dataStarts_;
        unsigned position = 0;
        for (int i = 0; i < fields; ++i) {
            if (starts == 0) {
                return 0;
            }
            const auto start = static_cast<unsigned>(std::countr_zero(starts));
            starts &= starts - 1;
            const auto length = static_cast<unsigned>(std::countr_one(dataDigits_ >> start));
            const bool minus = start > 0 && dataText_[start - 1] == '-';
            if (start - (minus ? 1 : 0) != position || (start > 0 && dataText_[start - 1] == '+') ||
                (dataText_[start] == '0' && (length > 1 || minus))) {
                return 0;
            }
            position = start + length;
            if (i + 1 < fields) {
                if (dataText_[position] != ' ') {
                    return 0;
                }
                ++position;
            }
        }
        return static_cast<int>(position);
    }

    // Each distinct value of a figure is formatted once, and once for both
    // planes when they draw the same figure.
    void writeOutlines(char family) {
        constexpr std::size_t slot = 24;
        char texts[8][slot];
        std::uint8_t lengths[8];
        for (int j = 0; j < records_.outlineCount; ++j) {
            const PlaneOutline& outline = records_.outlines[static_cast<std::size_t>(j)];
            const OutlineFigure& figure = outline.figure;
            if (j == 0 || outline.width != records_.outlines[0].width) {
                for (int k = 0; k < figure.valueCount; ++k) {
                    const auto at = static_cast<std::size_t>(k);
                    lengths[at] = static_cast<std::uint8_t>(
                        pcbfile::writeInteger(texts[at], figure.values[at]) - texts[at]);
                }
            }
            const std::string_view suffix =
                outline.layer == pcbfile::layer::groundPlane
                    ? std::string_view(groundSuffix_, groundSuffixLength_)
                    : std::string_view(powerSuffix_, powerSuffixLength_);
            for (int k = 0; k < figure.partCount; ++k) {
                const OutlineFigure::Part& part = figure.parts[static_cast<std::size_t>(k)];
                char* out = writeKeyword(output_.reserve(maxRecordBytes), family, part.kind);
                for (std::size_t v = 0; v < 4; ++v) {
                    std::memcpy(out, texts[part.at[v]], slot);
                    out += lengths[part.at[v]];
                    *out++ = ' ';
                }
                std::memcpy(out, suffix.data(), sizeof groundSuffix_);
                output_.commit(out + suffix.size());
            }
        }
    }

    // "10 9\r\n": what ends every primitive of a plane's outline.
    static std::size_t composeSuffix(char (&text)[32], std::int32_t width, std::int32_t layer) {
        char* out = pcbfile::writeInteger(text, width);
        *out++ = ' ';
        out = pcbfile::writeInteger(out, layer);
        out[0] = '\r';
        out[1] = '\n';
        return static_cast<std::size_t>(out + 2 - text);
    }

    [[gnu::noinline]] void reportDamage(DamageReason reason) {
        if (onDamaged_ && bare_) {
            flushEcho<PortableScan>();  // the observer may look at the output
            onDamaged_({keywordLine_, keyword_->family, keyword_->kind, reason});
        }
    }

public:
    const DesignEnd& designEnd() const { return end_; }

private:
    CStdioFile& input_;
    CStdioFile& output_;
    const PlaneOptions& options_;
    const DamagedRecordObserver& onDamaged_;
    PassSummary* summary_;
    // With neither plane built nothing is inserted, and only whether a data
    // line supplies its fields decides anything; without an observer as well,
    // not even that.
    const bool rulesWrite_;
    const bool countFields_;

    Expect expect_ = Expect::anyLine;
    int skipCount_ = 0;
    std::int64_t line_ = 1;  // input line at which the next piece starts
    const pcbfile::RecordKeyword* keyword_ = nullptr;
    bool bare_ = false;  // the keyword line is the keyword alone
    std::int64_t keywordLine_ = 0;
    bool dataEnded_ = false;
    DataLineFields fields_;
    // The data line as read by the fast path: its text, in the window until
    // the record is done, with the masks of its integers; no starts when it
    // was read the exact way.
    const char* dataText_ = nullptr;
    std::uint64_t dataDigits_ = 0;
    std::uint64_t dataStarts_ = 0;
    InsertedRecords records_;
    char groundSuffix_[32];
    char powerSuffix_[32];
    std::size_t groundSuffixLength_;
    std::size_t powerSuffixLength_;
    const char* echoBegin_ = nullptr;
    const char* echoEnd_ = nullptr;
    bool lastPieceEndedLine_ = true;  // the header's line feed, before the first piece
    bool crInsideLine2_ = false;      // a CR inside the line after the header
    DesignEnd end_;
};

// Each level's pass is compiled whole for its instruction set.
[[gnu::flatten]] void runPortable(Pass& pass) {
    pass.run<PortableScan>();
}
#ifdef CUPRENA_X86_KERNELS
[[gnu::flatten]] void runSse2(Pass& pass) {
    pass.run<Sse2Scan>();
}
__attribute__((target(CUPRENA_TARGET_AVX2), flatten)) void runAvx2(Pass& pass) {
    pass.run<Avx2Scan>();
}
__attribute__((target(CUPRENA_TARGET_AVX512), flatten)) void runAvx512(Pass& pass) {
    pass.run<Avx512Scan>();
}
#endif

}  // namespace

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
        text += record.kind == pcbfile::RecordKind::pad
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
            runAvx512(pass);
            break;
        case SimdLevel::avx2:
            runAvx2(pass);
            break;
        case SimdLevel::sse2:
            runSse2(pass);
            break;
#endif
        default:
            runPortable(pass);
            break;
    }
    return pass.designEnd();
}
