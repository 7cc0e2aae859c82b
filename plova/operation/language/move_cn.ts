<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>plova::AdjustmentSidePage</name>
    <message>
        <location filename="../adjustmentsidepage.cpp" line="42"/>
        <source>Quick Adjustment</source>
        <translation>快速调整</translation>
    </message>
</context>
<context>
    <name>plova::MoveSettingSidePage</name>
    <message>
        <location filename="../movesettingsidepage.cpp" line="83"/>
        <source>Drag</source>
        <translation>拖动</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="87"/>
        <source>Jog</source>
        <translation>点动</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="98"/>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="105"/>
        <source>Global Settings</source>
        <translation>全局设置</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="146"/>
        <location filename="../movesettingsidepage.cpp" line="161"/>
        <source>Joint Space</source>
        <translation>关节空间</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="146"/>
        <source>Cartesian Space</source>
        <translation>笛卡尔空间</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="155"/>
        <source>Translation</source>
        <translation>平移</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="155"/>
        <source>Rotation</source>
        <translation>旋转</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="155"/>
        <source>Free</source>
        <translation>自由</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="160"/>
        <source>World Axis</source>
        <translation>世界坐标系</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="160"/>
        <source>Flange Axis</source>
        <translation>法兰坐标系</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="160"/>
        <source>Base Axis</source>
        <translation>基坐标系</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="160"/>
        <source>Tool Axis</source>
        <translation>工具坐标系</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="161"/>
        <source>Wobj Axis</source>
        <translation>工件坐标系</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="166"/>
        <source>Continuous</source>
        <translation>连续</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="166"/>
        <source>Step 10</source>
        <translation>步长 10</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="166"/>
        <source>Step 1</source>
        <translation>步长 1</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="166"/>
        <source>Step 0.1</source>
        <translation>步长 0.1</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="167"/>
        <source>Step 0.01</source>
        <translation>步长 0.01</translation>
    </message>
    <message>
        <location filename="../movesettingsidepage.cpp" line="192"/>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
</context>
<context>
    <name>plova::OperationSidePage</name>
    <message>
        <location filename="../operationsidepage.cpp" line="78"/>
        <source>Operation Panel</source>
        <translation>操作面板</translation>
    </message>
    <message>
        <location filename="../operationsidepage.cpp" line="103"/>
        <location filename="../operationsidepage.cpp" line="130"/>
        <source>J%1</source>
        <translation>J%1</translation>
    </message>
    <message>
        <location filename="../operationsidepage.cpp" line="127"/>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <location filename="../operationsidepage.cpp" line="127"/>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <location filename="../operationsidepage.cpp" line="127"/>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <location filename="../operationsidepage.cpp" line="127"/>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <location filename="../operationsidepage.cpp" line="127"/>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <location filename="../operationsidepage.cpp" line="127"/>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <location filename="../operationsidepage.cpp" line="127"/>
        <source>Elb</source>
        <translation>肘</translation>
    </message>
    <message>
        <location filename="../operationsidepage.cpp" line="155"/>
        <source>Please enable soft limit!</source>
        <translation>请先启用软限位！</translation>
    </message>
    <message>
        <location filename="../operationsidepage.cpp" line="178"/>
        <source>Auto mode disables operation!</source>
        <translation>自动模式下禁止此操作！</translation>
    </message>
</context>
</TS>
