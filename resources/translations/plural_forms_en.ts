<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>RecordingPanel</name>
    <message numerus="yes">
        <source>%1, %2x%3: %n frame(s), region %4,%5,%6,%7.</source>
        <translation>
            <numerusform>%1, %2x%3: %n frame, region %4,%5,%6,%7.</numerusform>
            <numerusform>%1, %2x%3: %n frames, region %4,%5,%6,%7.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SequenceReadout</name>
    <message numerus="yes">
        <source>%n firing(s)</source>
        <translation>
            <numerusform>%n firing</numerusform>
            <numerusform>%n firings</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The start is in the past: %1 firing(s) over; the list starts at the next one, #%2.</source>
        <translation>
            <numerusform>The start is in the past: %1 firing is over; the list starts at the next one, #%2.</numerusform>
            <numerusform>The start is in the past: %1 firings are over; the list starts at the next one, #%2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The start is in the past: %n of %1 firing(s) over.</source>
        <translation>
            <numerusform>The start is in the past: %n of %1 firings is over.</numerusform>
            <numerusform>The start is in the past: %n of %1 firings are over.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TForm_BuildSequence</name>
    <message numerus="yes">
        <source>time(s)</source>
        <comment>after the count of firings</comment>
        <translation>
            <numerusform>time</numerusform>
            <numerusform>times</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TForm_NewPulse</name>
    <message numerus="yes">
        <source>%n characters at most</source>
        <translation>
            <numerusform>%n character at most</numerusform>
            <numerusform>%n characters at most</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TimingReport</name>
    <message numerus="yes">
        <source>%n frame(s) dropped</source>
        <translation>
            <numerusform>%n frame dropped</numerusform>
            <numerusform>%n frames dropped</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n frame(s) doubled</source>
        <translation>
            <numerusform>%n frame doubled</numerusform>
            <numerusform>%n frames doubled</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TimingWindow</name>
    <message numerus="yes">
        <source>%n frame(s) read; signal &quot;%1&quot;.</source>
        <translation>
            <numerusform>%n frame read; signal &quot;%1&quot;.</numerusform>
            <numerusform>%n frames read; signal &quot;%1&quot;.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n firing(s)</source>
        <translation>
            <numerusform>%n firing</numerusform>
            <numerusform>%n firings</numerusform>
        </translation>
    </message>
</context>
</TS>
