// Details of the readers on chosen files: placeholder, filled below.
#include <gtest/gtest.h>
