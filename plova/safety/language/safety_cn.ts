<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AreaRobotPage</name>
    <message>
        <location filename="../arearobotpage.cpp" line="81"/>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="83"/>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="85"/>
        <source>Open</source>
        <translation>开启</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="99"/>
        <source>Area Settings</source>
        <translation>区域设置</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="103"/>
        <source>Box Area</source>
        <translation>立方体区域</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="104"/>
        <source>Plane Point Vector Area</source>
        <translation>平面点向量区域</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="107"/>
        <source>Collaboration Action</source>
        <translation>协作动作</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="108"/>
        <source>Stop 1 Action</source>
        <translation>1类停止动作</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="111"/>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="115"/>
        <source>Action</source>
        <translation>动作</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="124"/>
        <source>Box Parameters</source>
        <translation>立方体参数</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="130"/>
        <source>Inside</source>
        <translation>内部</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="133"/>
        <source>Outside</source>
        <translation>外部</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="139"/>
        <location filename="../arearobotpage.cpp" line="179"/>
        <location filename="../arearobotpage.cpp" line="242"/>
        <source>Slide</source>
        <translation>方向</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="145"/>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="146"/>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="147"/>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="158"/>
        <location filename="../arearobotpage.cpp" line="164"/>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="175"/>
        <source>Plane Parameters</source>
        <translation>平面参数</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="180"/>
        <source>Point.X</source>
        <translation>点.X</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="181"/>
        <source>Point.Y</source>
        <translation>点.Y</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="182"/>
        <source>Point.Z</source>
        <translation>点.Z</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="183"/>
        <source>Vector.X</source>
        <translation>向量.X</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="184"/>
        <source>Vector.Y</source>
        <translation>向量.Y</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="185"/>
        <source>Vector.Z</source>
        <translation>向量.Z</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="217"/>
        <source>Three Point Method</source>
        <translation>三点法</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="222"/>
        <source>No Plane</source>
        <translation>无平面</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="224"/>
        <source>Selected Plane</source>
        <translation>选中平面</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="232"/>
        <source>Plus</source>
        <translation>正向</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="236"/>
        <source>Minus</source>
        <translation>负向</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="247"/>
        <source>Point 1: No Point</source>
        <translation>点 1：无点</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="248"/>
        <source>Point 2: No Point</source>
        <translation>点 2：无点</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="249"/>
        <source>Point 3: No Point</source>
        <translation>点 3：无点</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="262"/>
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
        <location filename="../collaborationrobotpage.cpp" line="76"/>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="79"/>
        <location filename="../collaborationrobotpage.cpp" line="104"/>
        <source>Open</source>
        <translation>开启</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="82"/>
        <source>Override(mm/s)</source>
        <translation>倍率(mm/s)</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="90"/>
        <source>The safty monitor in the collaboration</source>
        <translation>协作模式下的安全监控</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="105"/>
        <source>Params</source>
        <translation>参数</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="113"/>
        <source>Collaboration</source>
        <translation>协作</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="114"/>
        <source>Collaboration is a working mode when people and robots share the same working area.</source>
        <translation>协作是人与机器人共享同一工作区域时的工作模式。</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="118"/>
        <source>Override</source>
        <translation>倍率</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="119"/>
        <source>It used to the safety area.</source>
        <translation>用于安全区域。</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="121"/>
        <source>Safety Monitor</source>
        <translation>安全监控</translation>
    </message>
    <message>
        <location filename="../collaborationrobotpage.cpp" line="122"/>
        <source>The joint max torque, the tcp max speed, the total power, the total momentum, the dual encoder deviation threshold and the torque sensor dual deviation threshold are set in the collaboration. </source>
        <translation>关节最大力矩、TCP 最大速度、总功率、总动量、双编码器偏差阈值和力矩传感器双路偏差阈值在协作中设置。</translation>
    </message>
</context>
<context>
    <name>CollisionRobotPage</name>
    <message>
        <location filename="../collisionrobotpage.cpp" line="32"/>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <location filename="../collisionrobotpage.cpp" line="34"/>
        <source>Open</source>
        <translation>开启</translation>
    </message>
    <message>
        <location filename="../collisionrobotpage.cpp" line="38"/>
        <source>Force sensor sensitivity</source>
        <translation>力传感器灵敏度</translation>
    </message>
    <message>
        <location filename="../collisionrobotpage.cpp" line="42"/>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <location filename="../collisionrobotpage.cpp" line="43"/>
        <source>Medium</source>
        <translation>中</translation>
    </message>
    <message>
        <location filename="../collisionrobotpage.cpp" line="44"/>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <location filename="../collisionrobotpage.cpp" line="57"/>
        <source>Collision Detection</source>
        <translation>碰撞检测</translation>
    </message>
    <message>
        <location filename="../collisionrobotpage.cpp" line="58"/>
        <source>Collision detection function is a passive detection function based on the estimation of robot dynamic model parameters. It can provide the robot collision protection function without adding external sensors, so as to reduce the loss of robot and peripheral equipment.</source>
        <translation>碰撞检测是一种基于机器人动力学模型参数估计的被动检测功能。它无需增加外部传感器即可为机器人提供碰撞保护，从而减少机器人及周边设备的损失。</translation>
    </message>
    <message>
        <location filename="../collisionrobotpage.cpp" line="65"/>
        <source>Attentions:</source>
        <translation>注意：</translation>
    </message>
    <message>
        <location filename="../collisionrobotpage.cpp" line="66"/>
        <source>Before using collision detection, you must make sure that the following parameters have been set correctly:</source>
        <translation>使用碰撞检测前，必须确认以下参数已正确设置：</translation>
    </message>
    <message>
        <location filename="../collisionrobotpage.cpp" line="70"/>
        <source>1. Model of robot;</source>
        <translation>1. 机器人型号；</translation>
    </message>
    <message>
        <location filename="../collisionrobotpage.cpp" line="71"/>
        <source>2. Robot installation mode;</source>
        <translation>2. 机器人安装方式；</translation>
    </message>
    <message>
        <location filename="../collisionrobotpage.cpp" line="73"/>
        <source>3. Dynamic parameters of body and load;</source>
        <translation>3. 本体及负载的动力学参数；</translation>
    </message>
    <message>
        <location filename="../collisionrobotpage.cpp" line="75"/>
        <source>4. Mechanical zero calibration;</source>
        <translation>4. 机械零点标定；</translation>
    </message>
    <message>
        <location filename="../collisionrobotpage.cpp" line="78"/>
        <source>Otherwise, when the angle of each axis is in the wrong state, the controller can not calculate the correct output torque, which may cause false alarm.</source>
        <translation>否则，当各轴角度处于错误状态时，控制器无法计算出正确的输出力矩，可能导致误报警。</translation>
    </message>
</context>
<context>
    <name>SafetyMonitorRobotPage</name>
    <message>
        <location filename="../safetymonitorrobotpage.cpp" line="30"/>
        <source>Joint Max Speed(°/s)</source>
        <translation>关节最大速度(°/s)</translation>
    </message>
    <message>
        <location filename="../safetymonitorrobotpage.cpp" line="32"/>
        <source>Joint Max Torque(Nm)</source>
        <translation>关节最大力矩(Nm)</translation>
    </message>
    <message>
        <location filename="../safetymonitorrobotpage.cpp" line="34"/>
        <source>Tcp Max Speed(mm/s)</source>
        <translation>TCP 最大速度(mm/s)</translation>
    </message>
    <message>
        <location filename="../safetymonitorrobotpage.cpp" line="36"/>
        <source>Total Power</source>
        <translation>总功率</translation>
    </message>
    <message>
        <location filename="../safetymonitorrobotpage.cpp" line="38"/>
        <source>Total Momentum</source>
        <translation>总动量</translation>
    </message>
    <message>
        <location filename="../safetymonitorrobotpage.cpp" line="41"/>
        <source>Dual Encoder Deviation Threshold</source>
        <translation>双编码器偏差阈值</translation>
    </message>
    <message>
        <location filename="../safetymonitorrobotpage.cpp" line="44"/>
        <source>Torque Sensor Dual Deviation Threshold</source>
        <translation>力矩传感器双路偏差阈值</translation>
    </message>
    <message>
        <location filename="../safetymonitorrobotpage.cpp" line="61"/>
        <source>Open</source>
        <translation>开启</translation>
    </message>
    <message>
        <location filename="../safetymonitorrobotpage.cpp" line="62"/>
        <source>Params</source>
        <translation>参数</translation>
    </message>
</context>
<context>
    <name>SoftLimitRobotPage</name>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="58"/>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="61"/>
        <source>Open</source>
        <translation>开启</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="72"/>
        <location filename="../softlimitrobotpage.cpp" line="92"/>
        <source>Joint Coefficients</source>
        <translation>关节限位</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="73"/>
        <source>The software limit is a function to set the maximummovement range of each axis from the software level.Theuser can set the software limit according to the siteconditions.</source>
        <translation>软限位是在软件层面设定各轴最大运动范围的功能，用户可根据现场情况设置软限位。</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="78"/>
        <source>Avoid interference or collision between the robot andsurrounding equipment.</source>
        <translation>避免机器人与周边设备发生干涉或碰撞。</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="82"/>
        <source>Attentions:</source>
        <translation>注意：</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="83"/>
        <source>The soft limit range cannot exceed the mechanical hard limitrange allowed by the robot body.</source>
        <translation>软限位范围不能超出机器人本体允许的机械硬限位范围。</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="100"/>
        <source>Axis %1</source>
        <translation>轴 %1</translation>
    </message>
    <message>
        <location filename="../softlimitrobotpage.cpp" line="108"/>
        <source>°</source>
        <translation>°</translation>
    </message>
</context>
<context>
    <name>VirtualWallRobotPage</name>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="70"/>
        <location filename="../virtualwallrobotpage.cpp" line="94"/>
        <source>Virtual Wall</source>
        <translation>虚拟墙</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="71"/>
        <source>The user can drag to operate and set the virtual wall to limit the operating space of the end flange.</source>
        <translation>用户可以拖动操作并设置虚拟墙，以限制末端法兰的运动空间。</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="75"/>
        <source>Operation steps</source>
        <translation>操作步骤</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="76"/>
        <source>Step1:</source>
        <translation>步骤1：</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="77"/>
        <source>Turn on the drag mode.</source>
        <translation>开启拖动模式。</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="78"/>
        <source>Step2:</source>
        <translation>步骤2：</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="79"/>
        <source>Select the type of virtual wall.</source>
        <translation>选择虚拟墙的类型。</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="81"/>
        <source>Step3：</source>
        <translation>步骤3：</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="82"/>
        <source>Set the center point of the virtual wall.</source>
        <translation>设置虚拟墙的中心点。</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="84"/>
        <source>Step4:</source>
        <translation>步骤4：</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="85"/>
        <source>Set the range of the virtual wall.</source>
        <translation>设置虚拟墙的范围。</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="87"/>
        <source>Step5:</source>
        <translation>步骤5：</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="88"/>
        <source>Open the virtual wall.</source>
        <translation>开启虚拟墙。</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="100"/>
        <source>Virtual wall can only be activated with Drag Operation in cartesian space.</source>
        <translation>只有在笛卡尔空间拖动时才能开启虚拟墙。</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="110"/>
        <source>Sphere</source>
        <translation>球体</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="111"/>
        <source>Cuboid</source>
        <translation>长方体</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="115"/>
        <source>Open</source>
        <translation>开启</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="127"/>
        <source>Center Point</source>
        <translation>中心点</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="134"/>
        <location filename="../virtualwallrobotpage.cpp" line="163"/>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="136"/>
        <location filename="../virtualwallrobotpage.cpp" line="166"/>
        <source>mm, Y</source>
        <translation>mm，Y</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="138"/>
        <location filename="../virtualwallrobotpage.cpp" line="170"/>
        <source>mm, Z</source>
        <translation>mm，Z</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="140"/>
        <location filename="../virtualwallrobotpage.cpp" line="174"/>
        <location filename="../virtualwallrobotpage.cpp" line="185"/>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="142"/>
        <source>Current Position</source>
        <translation>当前位置</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="154"/>
        <source>Border</source>
        <translation>边界</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="181"/>
        <source>Radius</source>
        <translation>半径</translation>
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
        <location filename="../arearobotpage.cpp" line="327"/>
        <source>Please enable collaboration!</source>
        <translation>请开启协作！</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="358"/>
        <location filename="../arearobotpage.cpp" line="375"/>
        <location filename="../arearobotpage.cpp" line="423"/>
        <location filename="../arearobotpage.cpp" line="487"/>
        <source>Plus</source>
        <translation>正向</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="358"/>
        <location filename="../arearobotpage.cpp" line="376"/>
        <location filename="../arearobotpage.cpp" line="487"/>
        <source>Minus</source>
        <translation>负向</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="390"/>
        <source>Plane %1: invalid value.</source>
        <translation>平面 %1：数值无效。</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="408"/>
        <location filename="../arearobotpage.cpp" line="450"/>
        <source>Please select one plane.</source>
        <translation>请选择一个平面。</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="421"/>
        <source>Plane %1</source>
        <translation>平面 %1</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="421"/>
        <source>No Plane</source>
        <translation>无平面</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="440"/>
        <source>Point %1: (x: %2, y: %3, z: %4)</source>
        <translation>点 %1：(x: %2, y: %3, z: %4)</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="461"/>
        <source>Point value is empty!</source>
        <translation>点的值为空！</translation>
    </message>
    <message>
        <location filename="../arearobotpage.cpp" line="484"/>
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
        <location filename="../collaborationrobotpage.cpp" line="155"/>
        <source>The security zone is open and the collaboration mode is triggered, whether to continue execution?</source>
        <translation>安全区域已开启并会触发协作模式，是否继续执行？</translation>
    </message>
</context>
<context>
    <name>plova::CollisionRobotPage</name>
    <message>
        <location filename="../collisionrobotpage.cpp" line="18"/>
        <source>Collision Detection</source>
        <translation>碰撞检测</translation>
    </message>
</context>
<context>
    <name>plova::SafetyMonitorRobotPage</name>
    <message>
        <location filename="../safetymonitorrobotpage.cpp" line="54"/>
        <source>Safety Monitor</source>
        <translation>安全监控</translation>
    </message>
</context>
<context>
    <name>plova::SafetyRobotPage</name>
    <message>
        <location filename="../safetyrobotpage.cpp" line="131"/>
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
        <location filename="../softlimitrobotpage.cpp" line="146"/>
        <source>Max value must be greater than min value.</source>
        <translation>最大值必须大于最小值。</translation>
    </message>
</context>
<context>
    <name>plova::VirtualWallRobotPage</name>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="40"/>
        <source>Virtual Wall</source>
        <translation>虚拟墙</translation>
    </message>
    <message>
        <location filename="../virtualwallrobotpage.cpp" line="226"/>
        <source>Please enable Drag in catersian space!</source>
        <translation>请开启笛卡尔空间拖动！</translation>
    </message>
</context>
</TS>
