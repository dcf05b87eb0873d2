/*
 * Defines an empty class in a header that includes nothing else.
 */
#pragma once

class Base {};
