/*
 * An empty Hay type, complete wherever this header is included.
 */
#pragma once
struct Hay {};
