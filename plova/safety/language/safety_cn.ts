<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AreaRobotPage</name>
    <message>
        <location filename="../arearobotpage.cpp" line="82"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="87"/>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="89"/>
        <source>Open</source>
        <translation>开启</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="103"/>
        <source>Area Settings</source>
        <translation>区域设置</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="107"/>
        <source>Box Area</source>
        <translation>立方体区域</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="108"/>
        <source>Plane Point Vector Area</source>
        <translation>平面点向量区域</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="111"/>
        <source>Collaboration Action</source>
        <translation>协作动作</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="112"/>
        <source>Stop 1 Action</source>
        <translation>1类停止动作</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="115"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="119"/>
        <source>Action</source>
        <translation>动作</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="128"/>
        <source>Box Parameters</source>
        <translation>立方体参数</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="134"/>
        <source>Inside</source>
        <translation>内部</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="137"/>
        <source>Outside</source>
        <translation>外部</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="143"/>
        <location filename="../arearobotpage.cpp" line="183"/>
        <location filename="../arearobotpage.cpp" line="246"/>
        <source>Slide</source>
        <translation>方向</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="149"/>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="150"/>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="151"/>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="162"/>
        <location filename="../arearobotpage.cpp" line="168"/>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="179"/>
        <source>Plane Parameters</source>
        <translation>平面参数</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="184"/>
        <source>Point.X</source>
        <translation>点.X</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="185"/>
        <source>Point.Y</source>
        <translation>点.Y</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="186"/>
        <source>Point.Z</source>
        <translation>点.Z</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="187"/>
        <source>Vector.X</source>
        <translation>向量.X</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="188"/>
        <source>Vector.Y</source>
        <translation>向量.Y</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="189"/>
        <source>Vector.Z</source>
        <translation>向量.Z</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="221"/>
        <source>Three Point Method</source>
        <translation>三点法</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="226"/>
        <source>No Plane</source>
        <translation>无平面</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="228"/>
        <source>Selected Plane</source>
        <translation>选中平面</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="236"/>
        <source>Plus</source>
        <translation>正向</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="240"/>
        <source>Minus</source>
        <translation>负向</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="251"/>
        <source>Point 1: No Point</source>
        <translation>点 1：无点</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="252"/>
        <source>Point 2: No Point</source>
        <translation>点 2：无点</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="253"/>
        <source>Point 3: No Point</source>
        <translation>点 3：无点</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="266"/>
        <source>Save To Current Plane</source>
        <translation>保存到当前平面</translation>
    </message>
</context>
<context>
    <name>CollaborationRobotPage</name>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="32"/>
        <source>Joint Max Speed(°/s)</source>
        <translation>关节最大速度(°/s)</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="33"/>
        <source>The joint maximum speed range is [0, 15]</source>
        <translation>关节最大速度范围为 [0, 15]</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="35"/>
        <source>Joint Max Torque(Nm)</source>
        <translation>关节最大力矩(Nm)</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="36"/>
        <source>The joint maximum torque is 1.5 times rated torque,need to know the rated torque,temporarily controlled by RC</source>
        <translation>关节最大力矩为额定力矩的 1.5 倍，需要已知额定力矩，暂由控制器控制</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="40"/>
        <source>Tcp Max Speed(mm/s)</source>
        <translation>TCP 最大速度(mm/s)</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="41"/>
        <source>The tcp maximum speed range is [0, 250]</source>
        <translation>TCP 最大速度范围为 [0, 250]</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="43"/>
        <source>Total Momentum</source>
        <translation>总动量</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="44"/>
        <source>This setting is temporarily invalid</source>
        <translation>该设置暂时无效</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="46"/>
        <source>Total Power</source>
        <translation>总功率</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="47"/>
        <source>Sum of maximum power of each axis(1.5 * rated moment * 0.25),need to know the rated torque, temporaritly controlled by RC</source>
        <translation>各轴最大功率之和（1.5 × 额定力矩 × 0.25），需要已知额定力矩，暂由控制器控制</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="80"/>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="83"/>
        <location filename="../collaborationrobotpage.cpp" line="108"/>
        <source>Open</source>
        <translation>开启</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="86"/>
        <source>Override(mm/s)</source>
        <translation>倍率(mm/s)</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="94"/>
        <source>The safty monitor in the collaboration</source>
        <translation>协作模式下的安全监控</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="109"/>
        <source>Params</source>
        <translation>参数</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="117"/>
        <source>Collaboration</source>
        <translation>协作</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="118"/>
        <source>Collaboration is a working mode when people and robots share the same working area.</source>
        <translation>协作是人与机器人共享同一工作区域时的工作模式。</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="122"/>
        <source>Override</source>
        <translation>倍率</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="123"/>
        <source>It used to the safety area.</source>
        <translation>用于安全区域。</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="125"/>
        <source>Safety Monitor</source>
        <translation>安全监控</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="126"/>
        <source>The joint max torque, the tcp max speed, the total power, the total momentum, the dual encoder deviation threshold and the torque sensor dual deviation threshold are set in the collaboration. </source>
        <translation>关节最大力矩、TCP 最大速度、总功率、总动量、双编码器偏差阈值和力矩传感器双路偏差阈值在协作中设置。</translation>
    </message>
</context>
<context>
    <name>SoftLimitRobotPage</name>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="63"/>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="70"/>
        <source>Open</source>
        <translation>开启</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="84"/>
        <location filename="../softlimitrobotpage.cpp" line="111"/>
        <source>Joint Coefficients</source>
        <translation>关节限位</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="85"/>
        <source>The software limit is a function to set the maximummovement range of each axis from the software level.Theuser can set the software limit according to the siteconditions.</source>
        <translation>软限位是在软件层面设定各轴最大运动范围的功能，用户可根据现场情况设置软限位。</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="90"/>
        <source>Avoid interference or collision between the robot andsurrounding equipment.</source>
        <translation>避免机器人与周边设备发生干涉或碰撞。</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="94"/>
        <source>Attentions:</source>
        <translation>注意：</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="95"/>
        <source>The soft limit range cannot exceed the mechanical hard limitrange allowed by the robot body.</source>
        <translation>软限位范围不能超出机器人本体允许的机械硬限位范围。</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="119"/>
        <source>Axis %1</source>
        <translation>轴 %1</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="127"/>
        <source>°</source>
        <translation>°</translation>
    </message>
</context>
<context>
    <name>plova::AreaRobotPage</name>
    <message>
        <location filename="../arearobotpage.cpp" line="63"/>
        <source>Safe Area</source>
        <translation>安全区域</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="331"/>
        <source>Please enable collaboration!</source>
        <translation>请开启协作！</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="362"/>
        <location filename="../arearobotpage.cpp" line="379"/>
        <location filename="../arearobotpage.cpp" line="427"/>
        <location filename="../arearobotpage.cpp" line="491"/>
        <source>Plus</source>
        <translation>正向</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="362"/>
        <location filename="../arearobotpage.cpp" line="380"/>
        <location filename="../arearobotpage.cpp" line="491"/>
        <source>Minus</source>
        <translation>负向</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="394"/>
        <source>Plane %1: invalid value.</source>
        <translation>平面 %1：数值无效。</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="412"/>
        <location filename="../arearobotpage.cpp" line="454"/>
        <source>Please select one plane.</source>
        <translation>请选择一个平面。</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="425"/>
        <source>Plane %1</source>
        <translation>平面 %1</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="425"/>
        <source>No Plane</source>
        <translation>无平面</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="444"/>
        <source>Point %1: (x: %2, y: %3, z: %4)</source>
        <translation>点 %1：(x: %2, y: %3, z: %4)</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="465"/>
        <source>Point value is empty!</source>
        <translation>点的值为空！</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="488"/>
        <source>The three points lie on one line.</source>
        <translation>三个点在同一条直线上。</translation>
    </message>
</context>
<context>
    <name>plova::CollaborationRobotPage</name>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="60"/>
        <source>Collaboration</source>
        <translation>协作</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="159"/>
        <source>The security zone is open and the collaboration mode is triggered, whether to continue execution?</source>
        <translation>安全区域已开启并会触发协作模式，是否继续执行？</translation>
    </message>
</context>
<context>
    <name>plova::SafetyRobotPage</name>
    <message>
        <location filename="../safetyrobotpage.cpp" line="120"/>
        <source>Failed to read the robot position.</source>
        <translation>读取机器人位置失败。</translation>
    </message>
</context>
<context>
    <name>plova::SoftLimitRobotPage</name>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="44"/>
        <source>Soft Limit</source>
        <translation>软限位</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="165"/>
        <source>Max value must be greater than min value.</source>
        <translation>最大值必须大于最小值。</translation>
    </message>
</context>
</TS>
