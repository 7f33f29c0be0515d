#pragma once

#include <QStringView>

// The control words the reader acts on; every other word is Unknown.
enum class RtfKeyword : quint8 {
    Unknown,
    // document
    Ansi,
    AnsiCpg,
    Mac,
    Pc,
    Pca,
    Deff,
    U,
    Uc,
    // destinations
    FontTable,
    ColorTable,
    Pict,
    ShpPict,
    Ud,
    SkipDestination,
    // font and colour table entries
    FCharset,
    Cpg,
    Red,
    Green,
    Blue,
    // pictures
    PngBlip,
    JpegBlip,
    OtherBlip,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    Bin,
    // character properties
    Plain,
    B,
    I,
    Ul,
    UlNone,
    F,
    Fs,
    Cf,
    // paragraphs and breaks
    Pard,
    Par,
    Line,
    Tab,
    Ql,
    Qc,
    Qr,
    Qj,
    Cell,
    // characters with a name
    EmDash,
    EnDash,
    EmSpace,
    EnSpace,
    QmSpace,
    Bullet,
    LQuote,
    RQuote,
    LDblQuote,
    RDblQuote,
    Zwj,
    Zwnj,
    Zwbo,
    LtrMark,
    RtlMark,
};

// The keyword a control word's letters name.
RtfKeyword rtfKeyword(QStringView name);

// The same for a word of one to kShortKeywordLetters ASCII letters given packed into one
// number, each letter's code a byte, the first highest: the reader packs them as it reads.
inline constexpr int kShortKeywordLetters = 8;
RtfKeyword rtfShortKeyword(quint64 packed);
