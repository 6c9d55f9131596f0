/*
 * Checks MultipartForm::Build, which turns a list of fields and file parts into a
 * multipart/form-data body and its content type. It keeps the parts in the given order and chooses
 * a boundary that does not occur in any content.
 */
#include "shared/MultipartForm.h"

#include <gtest/gtest.h>

namespace {

TEST(MultipartFormTest, FieldsAndFilePartsInOrder) {
    const auto body =
        MultipartForm::Build({MultipartForm::Field("app", "lumivo"),
                              MultipartForm::File("file", "Sea Theme.zip", std::string("PK\0\x01", 4)),
                              MultipartForm::Field("subdir", "20240301")});
    EXPECT_EQ(body.contentType, "multipart/form-data; boundary=----LumivoFormBoundary0");
    // Each part opens with two dashes and the boundary, then its headers, a blank line, the
    // content and CRLF. File parts also get an octet-stream content type. The body closes with the
    // boundary followed by two dashes. The explicit length of 342 keeps the NUL in the file
    // content from ending the literal.
    EXPECT_EQ(body.bytes,
              std::string("------LumivoFormBoundary0\r\n"
                          "Content-Disposition: form-data; name=\"app\"\r\n\r\n"
                          "lumivo\r\n"
                          "------LumivoFormBoundary0\r\n"
                          "Content-Disposition: form-data; name=\"file\"; filename=\"Sea Theme.zip\"\r\n"
                          "Content-Type: application/octet-stream\r\n\r\n"
                          "PK\0\x01\r\n"
                          "------LumivoFormBoundary0\r\n"
                          "Content-Disposition: form-data; name=\"subdir\"\r\n\r\n"
                          "20240301\r\n"
                          "------LumivoFormBoundary0--\r\n",
                          342));
}

TEST(MultipartFormTest, BoundaryAvoidsContentAndHeadersCannotBeBroken) {
    const auto body = MultipartForm::Build({MultipartForm::File(
        "file", "a\"b\r\nX-Injected: 1.txt", "----LumivoFormBoundary0 and ----LumivoFormBoundary1")});
    // The boundaries ending in 0 and 1 both occur in the content, so Build moves on to 2.
    EXPECT_EQ(body.contentType, "multipart/form-data; boundary=----LumivoFormBoundary2");
    // The quote, CR and LF in the filename are percent-encoded, so the name cannot end its header
    // or start a new one.
    EXPECT_NE(body.bytes.find("filename=\"a%22b%0D%0AX-Injected: 1.txt\""), std::string::npos);
    EXPECT_EQ(body.bytes.find("\r\nX-Injected"), std::string::npos);
    // An empty list still gives a valid body made only of the closing boundary.
    EXPECT_EQ(MultipartForm::Build({}).bytes, "------LumivoFormBoundary0--\r\n");
}

} // namespace
