/*
 * Round-trips the processor's parameter state through getStateInformation and setStateInformation.
 * It checks the saved block's byte layout and the rule a restore applies to each attribute.
 * Helpers build blocks by hand in the binary XML form (magic word, length word, UTF-8 text, zero
 * byte), so malformed, truncated and extreme inputs can be fed in. Other helpers read every
 * parameter's normalised or plain value. A listener records parameter-change notifications, so
 * tests can require that restores which change nothing also notify nothing.
 */
#include <gtest/gtest.h>
#include "ParameterFixture.h"
#include "core/PluginProcessor.h"

#include <cmath>

namespace
{
// Records the index of every parameter-change notification; other processor changes are ignored.
struct ChangeCounter final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.add (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    juce::Array<int> changed;
};

juce::MemoryBlock saveState (LumetraAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void restore (LumetraAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

// A state block in JUCE's binary XML form around the given text; lengthWord < 0 means the text's length.
juce::MemoryBlock blockAround (const juce::String& text, int lengthWord = -1)
{
    juce::MemoryOutputStream out;
    const auto utf8 = text.toRawUTF8();
    const auto size = (int) text.getNumBytesAsUTF8();
    // writeInt writes little-endian, so the stream holds the bytes 0x56 0x43 0x32 0x21 that
    // FreshBlockLayout expects at the start.
    out.writeInt (0x21324356);
    // The length counts the text bytes without the trailing zero. For example, "<a/>" gives length
    // 4 and a block of 4 + 4 + 4 + 1 = 13 bytes.
    out.writeInt (lengthWord < 0 ? size : lengthWord);
    out.write (utf8, (size_t) size);
    // With this zero the block size is always the length word plus 9.
    out.writeByte (0);
    return out.getMemoryBlock();
}

// A block around raw bytes (which need not be UTF-8), with no terminating zero of its own.
template <size_t n>
juce::MemoryBlock rawBlock (const char (&bytes)[n])
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    // n counts the literal's own terminator, so n - 1 bytes are written and counted. A "\0"
    // written inside the literal is therefore part of the counted text.
    out.writeInt ((int) n - 1);
    out.write (bytes, n - 1);
    return out.getMemoryBlock();
}

// Normalised values in parameter order, so whole states can be compared with ==.
std::vector<float> values (LumetraAudioProcessor& p)
{
    std::vector<float> result;
    for (auto* parameter : p.getParameters())
        result.push_back (parameter->getValue());
    return result;
}

juce::RangedAudioParameter& parameter (LumetraAudioProcessor& p, int identifier)
{
    // The identifier is used as the index into getParameters().
    return *dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[identifier]);
}

// The value in the parameter's own units.
float plainValue (LumetraAudioProcessor& p, int identifier)
{
    auto& param = parameter (p, identifier);
    return param.convertFrom0to1 (param.getValue());
}

// Moves every parameter away from its default, to values that are not on any obvious grid.
void scramble (LumetraAudioProcessor& p)
{
    // The fixed seed gives the same values on every run, so a failing index reproduces. nextFloat
    // draws lie in [0, 1), a valid normalised range.
    juce::Random random (1234);
    for (auto* param : p.getParameters())
        param->setValueNotifyingHost (random.nextFloat());
}

// Lists " index=plain" for each parameter whose normalised value is not finite or lies outside [0,
// 1], or whose plain value lies outside its range. The result is empty when all are in range.
std::string outOfRange (LumetraAudioProcessor& p)
{
    std::ostringstream out;
    for (int i = 0; i < p.getParameters().size(); ++i)
    {
        auto& param = parameter (p, i);
        const auto normalised = param.getValue();
        const auto plain = plainValue (p, i);
        const auto& range = param.getNormalisableRange();

        if (! std::isfinite (normalised) || ! std::isfinite (plain) || normalised < 0.0f || normalised > 1.0f
            || plain < range.start || plain > range.end)
            out << " " << i << "=" << plain;
    }
    return out.str();
}
} // namespace

TEST (State, FreshBlockLayout)
{
    LumetraAudioProcessor p;
    const auto block = saveState (p);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    // Anything shorter than 9 bytes could not hold the header and terminator checked below.
    ASSERT_GT (block.getSize(), 9u);

    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // 9 = 4 magic bytes + 4 length bytes + the trailing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), (int) block.getSize() - 9);
    // The text is one line: the XML declaration, a single space, then the element, with attribute
    // 0 first.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <lumetraParameters 0=\"1\" 1=\"0.0\""))
        << text.substring (0, 120);
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.endsWith (" unison=\"0\"/>")) << text.getLastCharacters (40);

    const auto element = juce::parseXML (text);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "lumetraParameters");
    // The element holds 356 attributes: parameters named "0" to "354" in order, then "unison"
    // last, with no child elements or text.
    ASSERT_EQ (element->getNumAttributes(), 356);
    for (int i = 0; i < 355; ++i)
        EXPECT_EQ (element->getAttributeName (i), juce::String (i));
    EXPECT_EQ (element->getAttributeName (355), "unison");
    EXPECT_EQ (element->getChildElement (0), nullptr);
    EXPECT_TRUE (element->getAllSubText().isEmpty());
}

TEST (State, UnisonPageTravelsWithTheBlock)
{
    LumetraAudioProcessor p;
    auto unisonIn = [] (const juce::MemoryBlock& block)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        // -1 marks either a block that does not unwrap or a missing attribute.
        return xml == nullptr ? -1 : xml->getIntAttribute ("unison", -1);
    };

    p.setUnisonPage (0, 1);
    EXPECT_EQ (unisonIn (saveState (p)), 1);
    // After this second call the saved page is still expected to be 1.
    p.setUnisonPage (1, 0);
    EXPECT_EQ (unisonIn (saveState (p)), 1);

    LumetraAudioProcessor other;
    restore (other, saveState (p));
    EXPECT_EQ (other.unisonPage.load(), 1);
}

TEST (State, AnElementWithoutAttributesGivesEveryRestoreFallback)
{
    // The fixture holds one row per parameter with its identifier, name and default.
    const auto rows = lumetra::testing::readParameterFixture();
    ASSERT_EQ (rows.size(), 355u);

    LumetraAudioProcessor p;
    // Scrambling first means each parameter must actually move back to its fallback, not merely
    // keep a default.
    scramble (p);
    p.setUnisonPage (0, 1);

    // Any tag name is accepted, and only "44" is given.
    restore (p, blockAround ("<somethingElse 44=\"-6\" foo=\"3\"/>"));

    EXPECT_FLOAT_EQ (p.outputParameters.gain->get(), -6.0f);
    // A missing unison attribute resets the page to 0.
    EXPECT_EQ (p.unisonPage.load(), 0);

    for (const auto& row : rows)
    {
        if (row.id == 44)
            continue;

        // States from before "Voicing | Range Of Detune" existed mean no detune range.
        const auto expected = row.id == 208 ? 0.0 : row.defaultValue;
        // The tolerance is relative above 1. For example, a default of 20000 allows 20, while
        // defaults below 1 allow 0.001.
        EXPECT_NEAR (plainValue (p, row.id), expected, 1.0e-3 * std::max (1.0, std::abs (expected)))
            << row.id << " " << row.name;
    }
}

// Each case restores into a fresh processor, so every other attribute is absent and only the
// listed identifier is checked.
TEST (State, RestoreTable)
{
    struct Case { const char* attributes; int identifier; float expected; };
    const Case cases[] = {
        { "205=\"7.9\"", 205, 7.0f },           // an int is truncated, not rounded
        { "205=\"16.0\"", 205, 16.0f },
        { "205=\"500\"", 205, 128.0f },         // above the maximum
        { "209=\"-3\"", 209, 1.0f },            // below the minimum
        { "34=\"12\"", 34, 9.0f },              // a choice index above the list's end
        { "34=\"-1\"", 34, 0.0f },
        { "34=\"3.7\"", 34, 3.0f },             // an index is read as an integer
        { "0=\"0\"", 0, 0.0f },
        { "10=\"2\"", 10, 1.0f },               // any integer but 0 is on
        { "10=\"0.9\"", 10, 0.0f },             // ... read as an integer
        { "8=\"0.123\"", 8, 0.12f },            // onto the step
        { "28=\"1e9\"", 28, 20000.0f },         // clamped
        { "44=\" -6.5abc\"", 44, -6.5f },       // the leading number counts
        { "44=\"abc\"", 44, 0.0f },             // not a number: 0
        { "35=\"abc\"", 35, 20.0f },            // 0, brought into 20 to 20000
        { "208=\"3\"", 208, 3.0f },
        { "223=\"\"", 223, 0.0f },              // an empty attribute is there, and not a number
        { "124=\"+2.5E1\"", 124, 25.0f },
        { "253=\"30\" 256=\"-50\"", 253, 30.0f },
        { "253=\"30\" 256=\"-50\"", 256, -50.0f },
    };

    for (const auto& c : cases)
    {
        LumetraAudioProcessor p;
        restore (p, blockAround (juce::String ("<lumetraParameters ") + c.attributes + "/>"));
        EXPECT_NEAR (plainValue (p, c.identifier), c.expected, 1.0e-4f) << c.attributes;
    }
}

// Covers blocks cut to the header, with a wrong magic word, a length of 0 or a negative length,
// text that is not XML or is empty, and text that is not valid UTF-8. Each must leave every
// parameter and the unison page as they were.
TEST (State, BlocksThatDoNotUnwrapChangeNothing)
{
    LumetraAudioProcessor p;
    scramble (p);
    p.setUnisonPage (0, 1);
    const auto before = values (p);

    const auto valid = blockAround ("<lumetraParameters 44=\"-6\" unison=\"0\"/>");
    auto wrongMagic = valid;
    // The first magic byte 0x56 becomes 0x57.
    static_cast<char*> (wrongMagic.getData())[0] = 0x57;
    auto zeroLength = valid;
    // Word 1 of the block is the length word.
    static_cast<juce::uint32*> (zeroLength.getData())[1] = 0;
    auto negativeLength = valid;
    // swapIfBigEndian keeps the stored bytes little-endian on any host, so the word reads back as
    // the most negative int.
    static_cast<juce::uint32*> (negativeLength.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x80000000);

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "8 bytes", juce::MemoryBlock (valid.getData(), 8) },
        { "wrong magic", wrongMagic },
        { "length word 0", zeroLength },
        { "negative length word", negativeLength },
        { "not XML", blockAround ("this is not xml") },
        { "empty text", blockAround ("") },
        { "invalid UTF-8", rawBlock ("<lumetraParameters 44=\"-6\" unison=\"0\" \xff\xff/>\0") },
        { "a lead byte at the end", rawBlock ("<lumetraParameters 44=\"-6\"/>\xf0") },
        { "a cut sequence", rawBlock ("<lumetraParameters 44=\"-6\"/>\xe2\x82\0") },
    };

    // The listener is added after scrambling, so only notifications from the restores below are
    // counted.
    ChangeCounter counter;
    p.addListener (&counter);

    for (const auto& [what, block] : cases)
    {
        restore (p, block);
        EXPECT_EQ (values (p), before) << what;
        EXPECT_EQ (p.unisonPage.load(), 1) << what;
    }

    // A null pointer with size 0 must also be ignored.
    p.setStateInformation (nullptr, 0);
    EXPECT_EQ (values (p), before);
    EXPECT_TRUE (counter.changed.isEmpty());
    p.removeListener (&counter);
}

TEST (State, ALengthWordBeyondTheDataIsReadToTheEnd)
{
    LumetraAudioProcessor p;
    const juce::String text ("<lumetraParameters 44=\"-6\" unison=\"1\"/>");
    // The length word claims 1000 more bytes than the block holds, yet the text up to the block's
    // end is still restored.
    restore (p, blockAround (text, (int) text.getNumBytesAsUTF8() + 1000));
    EXPECT_FLOAT_EQ (p.outputParameters.gain->get(), -6.0f);
    EXPECT_EQ (p.unisonPage.load(), 1);
}

TEST (State, RestoringTheSavedBlockNotifiesNothing)
{
    LumetraAudioProcessor p;
    scramble (p);
    const auto before = values (p);
    const auto block = saveState (p);

    ChangeCounter counter;
    p.addListener (&counter);
    restore (p, block);
    p.removeListener (&counter);

    // juce::Array's operator[] returns a default value outside its range, so this message can be
    // built even when nothing was recorded.
    EXPECT_TRUE (counter.changed.isEmpty()) << counter.changed.size() << " parameters notified, first "
                                            << counter.changed[0];
    EXPECT_EQ (values (p), before);
}

TEST (State, SaveRestoreAndSaveAgainGivesTheSameBytes)
{
    LumetraAudioProcessor source;
    scramble (source);
    source.setUnisonPage (0, 1);
    const auto first = saveState (source);

    LumetraAudioProcessor copy;
    restore (copy, first);
    // The second save must match byte for byte, so the text form of every value must read back to
    // the same number.
    EXPECT_EQ (saveState (copy), first);

    // Every float comes back as the very number it was (bools keep only on or off).
    for (int i = 0; i < 355; ++i)
    {
        // Only float parameters are compared here; the saved bytes above already cover the rest.
        if (auto* floating = dynamic_cast<juce::AudioParameterFloat*> (copy.getParameters()[i]))
        {
            EXPECT_EQ (floating->get(), dynamic_cast<juce::AudioParameterFloat*> (source.getParameters()[i])->get()) << i;
        }
    }
}

// Each extreme string is written into all 355 parameters and unison. Whatever a restore makes of
// it, every value must end finite and inside its range.
TEST (State, HostileValuesEndFiniteAndInRange)
{
    const char* hostile[] = { "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "1e300", "-1e300", "1e99999999999",
                              "1e-99999999999", "99999999999999999999", "-99999999999999999999", "2147483648",
                              "-2147483648", "4294967296", "-4294967295", "", "   ", "-", ".", "e5", "0x1p10", "1e",
                              "\xef\xbf\xbd", "1.7976931348623157e309" };

    for (auto* text : hostile)
    {
        LumetraAudioProcessor p;
        juce::XmlElement element ("lumetraParameters");
        for (int i = 0; i < 355; ++i)
            element.setAttribute (juce::Identifier (juce::String (i)), juce::String::fromUTF8 (text));
        element.setAttribute ("unison", juce::String::fromUTF8 (text));

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (element, block);
        restore (p, block);

        EXPECT_EQ (outOfRange (p), "") << "'" << text << "'";
    }

    // What the rules make of a few of them.
    struct Case { const char* attributes; int identifier; float expected; };
    // For example, NaN reads as 0, which then clamps to a parameter's minimum, as 205 becoming 1
    // shows. -1e300 clamps to -100 for 44. The most negative int is a nonzero integer and so turns
    // switch 0 on.
    const Case cases[] = {
        { "44=\"nan\"", 44, 0.0f },
        { "44=\"-inf\"", 44, 0.0f },
        { "44=\"-1e300\"", 44, -100.0f },
        { "35=\"nan\"", 35, 20.0f },
        { "205=\"1e30\"", 205, 128.0f },
        { "205=\"-1e30\"", 205, 1.0f },
        { "205=\"nan\"", 205, 1.0f },
        { "205=\"1e99999999999\"", 205, 1.0f },   // beyond a double: not a number, 0, then the minimum
        { "289=\"inf\"", 289, 0.0f },
        { "34=\"-2147483648\"", 34, 0.0f },
        { "34=\"99999999999999999999\"", 34, 9.0f },
        { "0=\"-2147483648\"", 0, 1.0f },
    };

    for (const auto& c : cases)
    {
        LumetraAudioProcessor p;
        restore (p, blockAround (juce::String ("<lumetraParameters ") + c.attributes + "/>"));
        EXPECT_NEAR (plainValue (p, c.identifier), c.expected, 1.0e-4f) << c.attributes;
    }
}
