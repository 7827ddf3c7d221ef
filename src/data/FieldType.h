#pragma once

// The kinds of field the fleet database knows.
enum class FieldType {
    Text, // Unicode text of at most `width` characters
    Integer, // 32-bit signed integer
    Float, // 64-bit floating point
    Money, // exact fixed point, a 64-bit count of ten-thousandths
    DateTime, // local date and time to the millisecond, or empty
    Boolean,
    Blob, // the bytes of a picture file
    AutoInc, // 32-bit key assigned by the database
};
