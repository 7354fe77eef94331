/*
 * An empty Log type, complete but without members or behaviour.
 */
#pragma once
struct Log {};
