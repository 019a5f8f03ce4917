// ASCII reader: syntax, number forms, type inference and failures on small hand-written files.
#include "tree_compare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using fbx_io::document;
using fbx_io::record;
using fbx_io::value;
using fbx_io::value_type;

// This comment line alone gives the reader its version, so the snippets need no header extension.
// It is 25 bytes long with its newline, which the byte offset in the failure test depends on.
const std::string header7 = "; FBX 7.3.0 project file\n";

// Uses EXPECT because a function that returns a value cannot hold an ASSERT. After a failed read
// the caller still gets a document, so tests check sizes or use at() before going into it.
document read_ok(const std::string& text) {
    document doc;
    std::string error;
    EXPECT_TRUE(fbx_test::read_string(text, doc, error)) << error << "\n" << text;
    return doc;
}

std::string read_error(const std::string& text) {
    document doc;
    std::string error;
    EXPECT_FALSE(fbx_test::read_string(text, doc, error)) << text;
    // A failed read must not hand out a partly filled document, even when records were read before
    // the error.
    EXPECT_TRUE(doc.records.empty());
    return error;
}

// The values of the first top-level record of `header7 + "X: <list>"`.
std::vector<value> values_of(const std::string& list) {
    document doc = read_ok(header7 + "X: " + list + "\n");
    // After a failed read there is no record 0; the empty list then fails the caller's size check
    // instead of crashing the test.
    if (doc.records.empty()) return {};
    return doc.records[0].values;
}

TEST(FbxAsciiReaderTest, ReadsNestedRecordsCommentsAndVersions) {
    const std::string text = "; FBX 6.1.0 project file\n"
                             "; a comment line\n"
                             "FBXHeaderExtension:  {\n"
                             "\tFBXHeaderVersion: 1003 ; trailing comment\n"
                             "\tFBXVersion: 6100\n"
                             "}\n"
                             "Objects:  {\n"
                             "\tModel: \"Model::Cube\", \"Mesh\" {\n"
                             "\t\tVersion: 232\n"
                             "\t\tProperties60:  {\n"
                             "\t\t}\n"
                             "\t}\n"
                             "}\n";
    document doc = read_ok(text);
    EXPECT_EQ(doc.version, 6100u);
    EXPECT_FALSE(doc.binary);
    // Only the header extension and Objects are records; the two comment lines and the trailing
    // comment leave nothing in the tree.
    ASSERT_EQ(doc.records.size(), 2u);
    const record& model = doc.records[1].children.at(0);
    EXPECT_EQ(model.name, "Model");
    ASSERT_EQ(model.values.size(), 2u);
    EXPECT_EQ(std::get<std::string>(model.values[0].payload), "Model::Cube"); // ASCII name form kept
    ASSERT_EQ(model.children.size(), 2u);
    EXPECT_EQ(model.children[1].name, "Properties60");
    // Empty braces still make a record, just one without values or children.
    EXPECT_TRUE(model.children[1].values.empty());
    EXPECT_TRUE(model.children[1].children.empty());
}

TEST(FbxAsciiReaderTest, VersionComesFromTheHeaderExtensionOrTheComment) {
    // The dotted version becomes major times 1000 plus minor times 100: 7.5.0 gives 7 * 1000 + 5 *
    // 100 = 7500. The next check has no such comment and takes the number from the header
    // extension as it is.
    EXPECT_EQ(read_ok("; FBX 7.5.0 project file\nA: 1\n").version, 7500u);
    EXPECT_EQ(read_ok("FBXHeaderExtension: {\nFBXVersion: 7100\n}\n").version, 7100u);
    EXPECT_NE(read_error("A: 1\n").find("no FBX version"), std::string::npos);
    // A version that is found but too old gets its own message, distinct from a file that names no
    // version at all.
    EXPECT_NE(read_error("; FBX 5.8.0 project file\nA: 1\n").find("unsupported FBX version 5800"),
              std::string::npos);
    EXPECT_NE(read_error("").find("no FBX version"), std::string::npos);
}

TEST(FbxAsciiReaderTest, NumberFormsOfRealFiles) {
    const double inf = std::numeric_limits<double>::infinity();
    // A whole number takes the smallest type that holds it: 2147483648 is one past the int32 range
    // and becomes int64, and twenty nines exceed int64 and become a double. A decimal point or
    // exponent makes a double whatever the value, so 0.000000000000000 is not an integer. The
    // forms with # are how older Microsoft C runtimes print infinities and NaNs.
    struct numeric_case {
        const char* text;
        value_type type;
        double expected; // NaN: any NaN
    } cases[] = {
        {"0", value_type::int32, 0},
        {"-17", value_type::int32, -17},
        {"+5", value_type::int32, 5},
        {"2147483648", value_type::int64, 2147483648.0},
        {"-9223372036854775808", value_type::int64, -9223372036854775808.0},
        {"99999999999999999999", value_type::float64, 1e20},
        {"1.5", value_type::float64, 1.5},
        {".25", value_type::float64, 0.25},
        {"1e-005", value_type::float64, 1e-5},
        {"-2.5E+003", value_type::float64, -2500},
        {"0.000000000000000", value_type::float64, 0},
        {"1e999", value_type::float64, inf},
        {"nan", value_type::float64, NAN},
        {"-nan", value_type::float64, NAN},
        {"inf", value_type::float64, inf},
        {"-inf", value_type::float64, -inf},
        {"1.#INF", value_type::float64, inf},
        {"-1.#INF", value_type::float64, -inf},
        {"-1.#IND", value_type::float64, NAN},
        {"1.#QNAN", value_type::float64, NAN},
        {"-1.#IND00", value_type::float64, NAN},
        {"INF", value_type::float64, inf},
        {"-Infinity", value_type::float64, -inf},
        {"NaN", value_type::float64, NAN},
        {"1.#INF00", value_type::float64, inf},
        {"-1.#QNAN0", value_type::float64, NAN},
        {"1.#SNAN", value_type::float64, NAN},
        {"-nan(ind)", value_type::float64, NAN},
        {"nan(snan)", value_type::float64, NAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto values = values_of(c.text);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values[0].type, c.type);
        // Both integer widths keep their payload as int64_t, so the type tag alone tells int32
        // from int64 and is checked separately above.
        double got = std::holds_alternative<int64_t>(values[0].payload)
                         ? static_cast<double>(std::get<int64_t>(values[0].payload))
                         : std::get<double>(values[0].payload);
        // NaN compares unequal even to itself, so it needs its own test.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_EQ(got, c.expected);
    }
    // The whole token has to be a number: 12abc is not read as 12 with something left over, and an
    // exponent mark needs digits after it.
    EXPECT_NE(read_error(header7 + "X: 12abc\n").find("bad number"), std::string::npos);
    EXPECT_NE(read_error(header7 + "X: 1.0e\n").find("bad number"), std::string::npos);
}

TEST(FbxAsciiReaderTest, StringsLettersAndWords) {
    // The backslashes here are C++ escapes; the file text holds single ones. Since a backslash is
    // an ordinary character in the format, a quote inside a string is written as &quot;.
    auto s = values_of("\"say &quot;hi&quot;\", \"C:\\dir\\f.png\", \"\"");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(std::get<std::string>(s[0].payload), "say \"hi\"");
    EXPECT_EQ(std::get<std::string>(s[1].payload), "C:\\dir\\f.png"); // no backslash escapes
    EXPECT_EQ(std::get<std::string>(s[2].payload), "");
    // A single bare letter is a boolean whose payload is the character code, not 0 or 1, so the
    // letter and its case survive reading.
    auto letters = values_of("T, Y, U, s");
    ASSERT_EQ(letters.size(), 4u);
    EXPECT_EQ(letters[0].type, value_type::boolean);
    EXPECT_EQ(std::get<int64_t>(letters[0].payload), 'T');
    EXPECT_EQ(std::get<int64_t>(letters[3].payload), 's');
    // A bare word longer than one letter is kept as a string, though it has no quotes.
    auto word = values_of("CullingOff");
    ASSERT_EQ(word.size(), 1u);
    EXPECT_EQ(word[0].type, value_type::string);
}

// A texture names its own class and its video inside its records; binary files keep those
// names in the object-name form. Other strings, and names outside objects, stay as written.
TEST(FbxAsciiReaderTest, ObjectNamesInsideAnObjectTakeTheBinaryForm) {
    document doc = read_ok(header7 + "Objects: {\n Texture: 40, \"Texture::wood\", \"\" {\n"
                                     "  TextureName: \"Texture::wood\"\n"
                                     "  Media: \"Video::wood\"\n"
                                     "  FileName: \"C::wood.png\"\n"
                                     " }\n Texture: 41, \"Texture::bare\", \"\" {\n"
                                     "  TextureName: \"bare\"\n"
                                     " }\n}\n"
                                     "TextureName: \"Texture::top\"\n");
    const record& wood = doc.records.at(0).children.at(0);
    // The object's own name value keeps its ASCII form; only the names in its child records are
    // turned round.
    EXPECT_EQ(std::get<std::string>(wood.values.at(1).payload), "Texture::wood");
    EXPECT_EQ(std::get<std::string>(wood.children.at(0).values.at(0).payload),
              fbx_io::binary_object_name("wood", "Texture"));
    EXPECT_EQ(std::get<std::string>(wood.children.at(1).values.at(0).payload),
              fbx_io::binary_object_name("wood", "Video"));
    // A "::" in the text is not enough: FileName is not a name record, so a path that happens to
    // contain it must stay untouched.
    EXPECT_EQ(std::get<std::string>(wood.children.at(2).values.at(0).payload), "C::wood.png");
    const record& bare = doc.records.at(0).children.at(1);
    // Without a class prefix there is nothing to convert.
    EXPECT_EQ(std::get<std::string>(bare.children.at(0).values.at(0).payload), "bare");
    // The same record name outside Objects is left as written.
    EXPECT_EQ(std::get<std::string>(doc.records.at(1).values.at(0).payload), "Texture::top");
}

TEST(FbxAsciiReaderTest, ArraysTakeTheirTypeFromTheirElements) {
    // One element can widen the whole array: 5000000000 does not fit int32, so 1 is stored as
    // int64 too, and a single 2.5 makes every element a double. An array without elements has
    // nothing to infer from and is a double array, with or without its "a:" line. Line breaks
    // between elements change nothing.
    struct array_case {
        const char* text;
        value_type type;
        std::size_t count;
    } cases[] = {
        {"*3 {\n a: 1,2,3\n}", value_type::int32_array, 3},
        {"*2 {\n a: 1,5000000000\n}", value_type::int64_array, 2},
        {"*3 {\n a: 1,2.5,\n 3\n}", value_type::float64_array, 3},
        {"*0 {\n a: \n}", value_type::float64_array, 0},
        {"*0 {\n}", value_type::float64_array, 0},
        {"*4 { a: 1,\n2,\n3,4 }", value_type::int32_array, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto values = values_of(c.text);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values[0].type, c.type);
        EXPECT_EQ(fbx_io::element_count(values[0]), c.count);
    }
    // The 1 read before the 2.5 has to be converted as well, not only the elements that follow it.
    auto mixed = values_of("*3 { a: 1,2.5,3 }");
    EXPECT_EQ(std::get<std::vector<double>>(mixed.at(0).payload), (std::vector<double>{1, 2.5, 3}));
    // The count after the star is a promise that is checked against the elements found.
    EXPECT_NE(read_error(header7 + "X: *3 {\n a: 1,2\n}\n").find("array says 3 elements but holds 2"),
              std::string::npos);
    EXPECT_NE(read_error(header7 + "X: *2 {\n b: 1,2\n}\n").find("expected 'a:'"), std::string::npos);
    EXPECT_NE(read_error(header7 + "X: *2 {\n a: 1,\"x\"\n}\n").find("bad array element"), std::string::npos);
    // The declared count is far larger than the file. Memory reserved from it up front would run
    // to hundreds of gigabytes, so the expected outcome is the plain end-of-file error.
    EXPECT_NE(read_error(header7 + "X: *99999999999 {\n a: 1").find("file ends inside an array"),
              std::string::npos);
}

TEST(FbxAsciiReaderTest, PlainListsRunOverLinesUntilTheNextRecord) {
    // A trailing comma carries the list on to the next line, and values may also start on the line
    // after the colon. A list stops where a name with a colon begins, so the letter L stays a
    // value of Key while Color opens a new record.
    document doc = read_ok(header7 + "Vertices: 1.5,2,\n   3,4\n"
                                     "Key: \n\t1924423250,0.5,L\n"
                                     "Color: 1,0,0\n"
                                     "Empty:\n"
                                     "Last: 1\n");
    ASSERT_EQ(doc.records.size(), 5u);
    EXPECT_EQ(doc.records[0].values.size(), 4u);
    ASSERT_EQ(doc.records[1].values.size(), 3u);
    EXPECT_EQ(doc.records[1].values[2].type, value_type::boolean);
    EXPECT_EQ(doc.records[2].name, "Color");
    // The word after the line break is followed by a colon, so it is the next record's name and
    // not a value of this one.
    EXPECT_TRUE(doc.records[3].values.empty());
    EXPECT_EQ(doc.records[4].name, "Last");
}

TEST(FbxAsciiReaderTest, RawDataIsBase64AfterAnEmptyElement) {
    // Each quoted piece carries its own padding, so the pieces cannot simply be joined as text and
    // decoded once. The decoded bytes form a single value, and the comma before them adds no empty
    // one.
    document doc = read_ok(header7 + "Video: {\n Content: ,\n  \"SGVsbG8=\",\n  \"LCB3b3JsZA==\"\n}\n");
    const record& content = doc.records.at(0).children.at(0);
    ASSERT_EQ(content.values.size(), 1u);
    EXPECT_EQ(content.values[0].type, value_type::raw);
    // Raw data shares the string payload, so only the type tag separates bytes from text.
    EXPECT_EQ(std::get<std::string>(content.values[0].payload), "Hello, world");
    // The star is outside the base64 alphabet; bad media fails the read instead of being kept as a
    // string.
    EXPECT_NE(read_error(header7 + "Content: , \"not*base64\"\n").find("raw data is not base64"),
              std::string::npos);
}

// Forms other writers use: a comma before the first element of an array or a plain list, and
// embedded media as quoted base64 over several lines without the leading comma.
TEST(FbxAsciiReaderTest, ListsAfterACommaAndBase64MediaOverLines) {
    // The comma after "a:" adds no element, so the declared count of 3 still matches. In Content a
    // line break falls inside the quotes, and it must be dropped before decoding.
    document doc = read_ok(header7 + "Objects: {\n Geometry: 1, \"Geometry::g\", \"Mesh\" {\n"
                                     "  Vertices: *3 { a: ,0,1.5,2 }\n"
                                     "  PolygonVertexIndex: *3 {\n   a: , 0,1,-3\n  }\n }\n"
                                     " Video: 2, \"Video::v\", \"Clip\" {\n"
                                     "  Content: \"SGVs\nbG8s\",\n   \"IHdvcmxk\"\n }\n}\n"
                                     "List: ,1,2,3\n"
                                     "Empty: ,\n");
    const record& geometry = doc.records.at(0).children.at(0);
    EXPECT_EQ(std::get<std::vector<double>>(geometry.children.at(0).values.at(0).payload),
              (std::vector<double>{0, 1.5, 2}));
    EXPECT_EQ(std::get<std::vector<int32_t>>(geometry.children.at(1).values.at(0).payload),
              (std::vector<int32_t>{0, 1, -3}));
    const record& content = doc.records.at(0).children.at(1).children.at(0);
    ASSERT_EQ(content.values.size(), 1u);
    // There is no leading comma to announce raw data here, so the type follows from this being the
    // Content of a Video.
    EXPECT_EQ(content.values[0].type, value_type::raw);
    EXPECT_EQ(std::get<std::string>(content.values[0].payload), "Hello, world");
    // A leading comma followed by numbers is an ordinary list of three values, not raw data.
    EXPECT_EQ(doc.records.at(1).values.size(), 3u);
    // A comma with nothing after it gives one raw value, whereas a record with nothing after its
    // colon has no values at all.
    ASSERT_EQ(doc.records.at(2).values.size(), 1u);
    EXPECT_EQ(doc.records.at(2).values[0].type, value_type::raw);
    // Still broken by design: an element that is no number, a string without its end.
    EXPECT_NE(read_error(header7 + "V: *2 { a: ,1,x }\n").find("bad array element"), std::string::npos);
    EXPECT_NE(read_error(header7 + "V: ,\"abc\n").find("string without a closing quote"), std::string::npos);
}

TEST(FbxAsciiReaderTest, NumbersTakeTheTypesBinaryFilesStore) {
    // Each number here would be an int32 by its digits alone. The declared property type or the
    // place in the tree decides instead, so later code sees the same types from ASCII and binary
    // files.
    document doc = read_ok(header7 + "GlobalSettings: {\n Properties70: {\n"
                                     "  P: \"UnitScaleFactor\", \"double\", \"Number\", \"\",1\n"
                                     "  P: \"UpAxis\", \"int\", \"Integer\", \"\",1\n"
                                     "  P: \"TimeSpanStop\", \"KTime\", \"Time\", \"\",100\n"
                                     " }\n}\n"
                                     "Objects: {\n Geometry: 123, \"Geometry::\", \"Mesh\" {\n"
                                     "  Vertices: *3 {\n a: 0,1,0\n  }\n"
                                     "  PolygonVertexIndex: *3 {\n a: 0,1,-3\n  }\n"
                                     " }\n}\n"
                                     "Connections: {\n C: \"OO\",123,0\n}\n");
    const auto& props = doc.records.at(0).children.at(0).children;
    // In Properties70 four strings come before the value, so it sits at index 4; the second string
    // names the type.
    EXPECT_EQ(props.at(0).values.at(4).type, value_type::float64);
    EXPECT_EQ(props.at(1).values.at(4).type, value_type::int32);
    EXPECT_EQ(props.at(2).values.at(4).type, value_type::int64);
    const record& geometry = doc.records.at(1).children.at(0);
    // Object ids are int64 even when small, and the connection ends below are too, including the
    // 0, so that ids from both places compare as one type.
    EXPECT_EQ(geometry.values.at(0).type, value_type::int64);
    // Written as 0,1,0, which would infer an int32 array; coordinates are doubles whatever their
    // digits, while the polygon indices stay int32.
    EXPECT_EQ(geometry.children.at(0).values.at(0).type, value_type::float64_array);
    EXPECT_EQ(geometry.children.at(1).values.at(0).type, value_type::int32_array);
    const record& c = doc.records.at(2).children.at(0);
    EXPECT_EQ(c.values.at(1).type, value_type::int64);
    EXPECT_EQ(c.values.at(2).type, value_type::int64);

    // Version 6 properties have three strings before the value, not four, so the value moves to
    // index 3.
    document six = read_ok("; FBX 6.1.0 project file\n"
                           "Objects: {\n Model: \"Model::Cube\", \"Mesh\" {\n  Properties60: {\n"
                           "   Property: \"Lcl Translation\", \"Lcl Translation\", \"A+\",0,1,0\n"
                           "   Property: \"Show\", \"bool\", \"\",1\n"
                           "  }\n  Vertices: 0,0,1\n }\n}\n"
                           "Version5: {\n Settings: {\n  TimeLineStopTime: 5\n }\n}\n");
    const record& cube = six.records.at(0).children.at(0);
    const auto& props60 = cube.children.at(0).children;
    EXPECT_EQ(props60.at(0).values.at(3).type, value_type::float64);
    EXPECT_EQ(props60.at(1).values.at(3).type, value_type::int32);
    EXPECT_EQ(cube.values.at(0).type, value_type::string); // 6.x objects are named, not numbered
    // Version 6 writes vertices as a plain list, so each coordinate is a separate value and each
    // one becomes a double, here the third, written as 1.
    EXPECT_EQ(cube.children.at(1).values.at(2).type, value_type::float64);
    // No property type is given for this time; being int64 follows from the record and not from
    // its digit.
    EXPECT_EQ(six.records.at(1).children.at(0).children.at(0).values.at(0).type, value_type::int64);
}

TEST(FbxAsciiReaderTest, FailuresNameTheRecordLineAndByte) {
    struct failure_case {
        std::string text;
        const char* reason;
        const char* where;
    } cases[] = {
        {header7 + "A: {\n B: 1\n", "file ends before a closing '}'", "in record \"A\""},
        {header7 + "A: 1\n}\n", "'}' without a matching '{'", "line 3"},
        {header7 + "A: {\n B \"x\"\n}\n", "expected ':' after \"B\"", "line 3"},
        {header7 + "A: {\n B: \"open\n}\n", "string without a closing quote", "in record \"A/B\""},
        {header7 + "A: 1,,2\n", "expected a record name", "byte 30"},
    };
    for (const auto& c : cases) {
        std::string error = read_error(c.text);
        // Only fragments are matched, so the rest of the message can change without breaking the
        // test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}

TEST(FbxAsciiReaderTest, NestingDepthIsBounded) {
    // None of the 200 records is closed, so a reader without a depth limit would report the
    // missing brace instead. The expected message shows that the limit strikes before the end of
    // the file.
    std::string deep = header7;
    for (int i = 0; i < 200; ++i)
        deep += "A: {\n";
    EXPECT_NE(read_error(deep).find("nested too deeply"), std::string::npos);

    // These ten levels are closed properly, so depth is the only thing that can make the read
    // fail: it does with a limit of 5 and does not with the default.
    std::string ok = header7;
    for (int i = 0; i < 10; ++i)
        ok += "A: {\n";
    for (int i = 0; i < 10; ++i)
        ok += "}\n";
    document doc;
    std::string error;
    fbx_io::read_limits limits;
    limits.max_depth = 5;
    // Calls the reader directly to pass its own limits, which the read_string calls here do not
    // do.
    EXPECT_FALSE(fbx_io::read_document(reinterpret_cast<const unsigned char*>(ok.data()), ok.size(), doc,
                                       error, limits));
    // Reads into the same document and error string, so a failed read must leave both fit for
    // another one.
    EXPECT_TRUE(fbx_test::read_string(ok, doc, error)) << error;
}

} // namespace
