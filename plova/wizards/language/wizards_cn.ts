<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plova::CalibrateManualInputWizard</name>
    <message>
        <location filename="../calibratemanualinputwizard.cpp" line="46"/>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <location filename="../calibratemanualinputwizard.cpp" line="49"/>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <location filename="../calibratemanualinputwizard.cpp" line="57"/>
        <source>Orientation</source>
        <translation>姿态</translation>
    </message>
    <message>
        <location filename="../calibratemanualinputwizard.cpp" line="61"/>
        <source>Euler</source>
        <translation>欧拉角</translation>
    </message>
    <message>
        <location filename="../calibratemanualinputwizard.cpp" line="64"/>
        <source>Quaternion</source>
        <translation>四元数</translation>
    </message>
    <message>
        <location filename="../calibratemanualinputwizard.cpp" line="136"/>
        <source>The controller did not convert the orientation: the values are unchanged.</source>
        <translation>控制器未能转换姿态：数值保持不变。</translation>
    </message>
    <message>
        <location filename="../calibratemanualinputwizard.cpp" line="149"/>
        <source>The controller did not convert the orientation: nothing was stored.</source>
        <translation>控制器未能转换姿态：未保存任何内容。</translation>
    </message>
</context>
<context>
    <name>plova::CalibrateWizard</name>
    <message>
        <location filename="../calibratewizard.cpp" line="137"/>
        <source>Calibration Operation Diagram</source>
        <translation>标定操作示意图</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="146"/>
        <source>&lt;b&gt;Operation Info&lt;/b&gt;</source>
        <translation>&lt;b&gt;操作说明&lt;/b&gt;</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="149"/>
        <source>No Method</source>
        <translation>无方法</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="160"/>
        <source>Confirm Point %1</source>
        <translation>确认点 %1</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="170"/>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="221"/>
        <source>Calibration is not yet finished, do you want to skip this progress?</source>
        <translation>标定尚未完成，是否跳过此步骤？</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="244"/>
        <source>Are you sure to cancel calibration?</source>
        <translation>确定要取消标定吗？</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="299"/>
        <source>The related user frame of %1 does not exist</source>
        <translation>%1 关联的用户坐标系不存在</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="352"/>
        <source>Calibration failed: no frame in the answer</source>
        <translation>标定失败：应答中没有坐标系</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="355"/>
        <source>Calibration success! Do you want to save the current result?</source>
        <translation>标定成功！是否保存当前结果？</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="359"/>
        <source>Calibrate error: (%1, %2, %3)</source>
        <translation>标定误差：(%1, %2, %3)</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="405"/>
        <source>Please refer to the figure on the left to perform coordinate system calibration.

Move the tool to the next point and click the button to confirm.

The greater the gap in pose at each position, the more accurate the calibration results will be.</source>
        <translation>请参照左侧示意图进行坐标系标定。

将工具移动到下一个点，然后点击按钮确认。

各位置之间的位姿差异越大，标定结果越精确。</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="410"/>
        <source>Please refer to the calibration process shown as left.

The larger the orient difference is, the more accurate the calibration results are.

Please move tool to the next point and confirm point.</source>
        <translation>请参照左侧所示的标定过程。

姿态差异越大，标定结果越精确。

请将工具移动到下一个点并确认该点。</translation>
    </message>
    <message>
        <location filename="../calibratewizard.cpp" line="414"/>
        <source>Please refer to the calibration process shown as left.

The larger the pose difference is, the more accurate the calibration result is.

Please move tool to the nextpoint and confirm point.</source>
        <translation>请参照左侧所示的标定过程。

位姿差异越大，标定结果越精确。

请将工具移动到下一个点并确认该点。</translation>
    </message>
</context>
<context>
    <name>plova::LoadWizard</name>
    <message>
        <location filename="../loadwizard.cpp" line="91"/>
        <source>Tool Parameters</source>
        <translation>工具参数</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="97"/>
        <source>Mass(kg)</source>
        <translation>质量(kg)</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="102"/>
        <source>Center of Gravity(mm)</source>
        <translation>重心(mm)</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="107"/>
        <source>Inertia Parameters</source>
        <translation>惯性参数</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="113"/>
        <source>Euler</source>
        <translation>欧拉角</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="116"/>
        <source>Quaternion</source>
        <translation>四元数</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="121"/>
        <source>Inertia Axis</source>
        <translation>惯性主轴</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="134"/>
        <source>Inertia(kgm²)</source>
        <translation>转动惯量(kgm²)</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="138"/>
        <source>Run Identification Program</source>
        <translation>运行辨识程序</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="141"/>
        <location filename="../loadwizard.cpp" line="206"/>
        <source>Start Running</source>
        <translation>开始运行</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="143"/>
        <source>Load identification is now running.Do not disconnect HMI,otherwise the results will not be saved...</source>
        <translation>负载辨识正在运行。请勿断开示教器连接，否则结果将无法保存……</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="162"/>
        <source>Operation steps</source>
        <translation>操作步骤</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="162"/>
        <source>Step1:</source>
        <translation>步骤1：</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="163"/>
        <source>Please make sure the tool is installed correctly.</source>
        <translation>请确认工具已正确安装。</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="163"/>
        <source>Step2:</source>
        <translation>步骤2：</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="164"/>
        <source>Please make the robot run in the safe distance.</source>
        <translation>请确保机器人在安全距离内运行。</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="164"/>
        <source>Step3:</source>
        <translation>步骤3：</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="165"/>
        <source>Turn tu automatic mode and motor on.</source>
        <translation>切换到自动模式并打开电机。</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="165"/>
        <source>Step4:</source>
        <translation>步骤4：</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="166"/>
        <source>Run identification program.</source>
        <translation>运行辨识程序。</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="206"/>
        <source>Stop Running</source>
        <translation>停止运行</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="216"/>
        <source>load identify result : 
mass : %1
x : %2,y : %3,z : %4
save it or not?</source>
        <translation>负载辨识结果：
质量：%1
x：%2，y：%3，z：%4
是否保存？</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="231"/>
        <source>Load identify success for tool %1 !</source>
        <translation>工具 %1 负载辨识成功！</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="257"/>
        <source>Load identification is not yet finished, do you want to skip this progress?</source>
        <translation>负载辨识尚未完成，是否跳过此步骤？</translation>
    </message>
    <message>
        <location filename="../loadwizard.cpp" line="287"/>
        <source>Are you sure to cancel load identification?</source>
        <translation>确定要取消负载辨识吗？</translation>
    </message>
</context>
</TS>
